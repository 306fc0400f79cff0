#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/RunBinary.h"

namespace {

using namespace apptest;

struct PilotMatch {
    int seed;
    int minAreas;  // areas the pilot must have reached by the end of the run
};

// Two-minute matches with the pilot at the controls must cross the island: each of these seeds once
// kept the pilot in its first areas, beaten by a fist it could not shoot, shooting over a crouching
// bat, holding a bat with a loaded gun in its other slot or standing in a heal that never finished.
// Between them the pilot must also have killed and healed, as a match is played.
TEST(PilotRun, EveryMatchTravelsFightsAndHeals) {
    const PilotMatch cases[] = {{4, 3}, {7, 3}, {13, 3}, {15, 3}};
    int kills = 0, heals = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        auto dir = freshDir("pilot-" + std::to_string(c.seed));
        auto r = runRedazev("--headless --scene Game --set-int TutorialStage=3 --autoplay --seconds 120 --seed " +
                            std::to_string(c.seed) + " --data-dir " + dir.string() + " --dump " +
                            (dir / "end.json").string());
        ASSERT_EQ(r.code, 0) << r.output;
        auto doc = nlohmann::json::parse(readFile(dir / "end.json"));
        const nlohmann::json *pilot = nullptr, *match = nullptr;
        for (auto& o : doc["objects"]) {
            if (o["components"].contains("PlayerAutopilot")) pilot = &o["components"]["PlayerAutopilot"];
            if (o["components"].contains("Qel_GameManager")) match = &o["components"]["Qel_GameManager"];
        }
        ASSERT_NE(pilot, nullptr);
        ASSERT_NE(match, nullptr);
        EXPECT_GE((*pilot)["AreasVisited"].size(), static_cast<size_t>(c.minAreas)) << (*pilot)["AreasVisited"].dump();
        EXPECT_GT((*pilot)["BotsMet"].get<int>(), 0) << "the pilot met nobody";
        kills += (*match)["CountKill"].get<int>();
        heals += (*pilot)["Heals"].get<int>();
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(kills, 0) << "the pilot never killed";
    EXPECT_GT(heals, 0) << "the pilot never finished a heal";
}

}  // namespace
