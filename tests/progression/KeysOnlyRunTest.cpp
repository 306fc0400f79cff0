// A new player who never touches the mouse: the same road as the first launch's, from the welcome
// through the guided match (fought by keys, not the pilot) and the menu tour to a real match, with
// key presses only. It fails when any button on that road cannot be reached or pressed from the
// keyboard, or a window does not give its main button the focus.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/app/RunBinary.h"

namespace {

using apptest::freshDir;
using apptest::readFile;
using apptest::runRedazev;
using apptest::writeFile;
using nlohmann::json;

bool shown(const json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return o["active_in_scene"].get<bool>();
    return false;
}

TEST(KeysOnlyRun, FromTheWelcomeThroughTheGuidedMatchAndTheTourToARealMatch) {
    auto dir = freshDir("keys-only");
    std::string script = readFile(std::filesystem::path(REDAZEV_TEST_DATA) / "first_launch_by_keys.txt");
    ASSERT_EQ(script.find("\ntap "), std::string::npos) << "keys only";
    ASSERT_EQ(script.find("\ntouch "), std::string::npos) << "keys only";
    script = std::regex_replace(script, std::regex("@DIR@"), dir.string());
    writeFile(dir / "run.txt", script);
    auto r = runRedazev("--headless --seed 5 --clock 2026-12-23T10:00:00 --script " + (dir / "run.txt").string() +
                        " --data-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto at = [&](const char* name) { return json::parse(readFile(dir / (std::string(name) + ".json"))); };

    json guided = at("guided");
    EXPECT_EQ(guided["scene"], "Tutorial");
    EXPECT_TRUE(shown(guided, "Canvas/GameOverWindow")) << "the guided match was won";
    EXPECT_EQ(guided["profile"]["Tutorial_step"], 1);

    json back = at("back");
    EXPECT_EQ(back["scene"], "Main");
    EXPECT_TRUE(shown(back, "Canvas/LevelReward/LevelRewardWindow"));

    json match = at("match");
    EXPECT_EQ(match["scene"], "Game");
    EXPECT_EQ(match["profile"]["TutorialStage"], 3);
    EXPECT_EQ(match["profile"]["Nickname"], "Nova") << "typed into the editor";
    EXPECT_EQ(match["profile"]["LevelPlayer"], 2);
    EXPECT_EQ(match["profile"]["Coin"], 100 + 150 + 30) << "the level-up reward and the calendar's first day";
}

}  // namespace
