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

// Short matches with the pilot at the controls must cross the island: each of these seeds once
// kept the pilot in its first areas, dead to a fist it could not shoot, shooting over a crouching
// bat or standing in a healing that never finished.
TEST(PilotRun, EveryMatchTravels) {
    const PilotMatch cases[] = {{4, 3}, {7, 3}, {13, 3}, {15, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        auto dir = freshDir("pilot-" + std::to_string(c.seed));
        auto r = runRedazev("--headless --scene Game --set-int TutorialStage=3 --autoplay --seconds 90 --seed " +
                            std::to_string(c.seed) + " --data-dir " + dir.string() + " --dump " +
                            (dir / "end.json").string());
        ASSERT_EQ(r.code, 0) << r.output;
        auto doc = nlohmann::json::parse(readFile(dir / "end.json"));
        const nlohmann::json* pilot = nullptr;
        for (auto& o : doc["objects"])
            if (o["components"].contains("PlayerAutopilot")) pilot = &o["components"]["PlayerAutopilot"];
        ASSERT_NE(pilot, nullptr);
        EXPECT_GE((*pilot)["AreasVisited"].size(), static_cast<size_t>(c.minAreas)) << (*pilot)["AreasVisited"].dump();
        EXPECT_GT((*pilot)["BotsMet"].get<int>(), 0) << "the pilot met nobody";
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
