#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/RunBinary.h"

namespace {

using namespace apptest;

float playerY(const std::filesystem::path& dump) {
    auto d = nlohmann::json::parse(readFile(dump));
    for (auto& o : d["objects"])
        if (o["path"] == "Player") return o["position"][1].get<float>();
    return -1000;
}

// The island's start spots that once stood under a ledge too low for the fighter's head: every jump
// from where the match begins must leave the ground and climb well above it.
TEST(JumpRun, EveryJumpFromTheStartLeavesTheGround) {
    for (int seed : {2, 4, 8}) {
        auto dir = freshDir("jump-" + std::to_string(seed));
        std::string script = "frames 40\ndump " + (dir / "rest.json").string() + "\n";
        for (int i = 0; i < 4; ++i)
            script += "key down space\nframes 1\nkey up space\nframes 22\ndump " + (dir / ("up" + std::to_string(i) + ".json")).string() +
                      "\nframes 80\n";
        writeFile(dir / "jump.txt", script);
        auto r = runRedazev("--headless --scene Game --set-int TutorialStage=3 --seed " + std::to_string(seed) + " --script " +
                            (dir / "jump.txt").string() + " --data-dir " + (dir / "d").string());
        ASSERT_EQ(r.code, 0) << r.output;
        const float rest = playerY(dir / "rest.json");
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(playerY(dir / ("up" + std::to_string(i) + ".json")) - rest, 1.5f) << "seed " << seed << ", jump " << i;
        std::filesystem::remove_all(dir);
    }
}

// The pilot wins the match with seed 4 while in the air; the winner must come down and stay on the
// floor it lands on, however long the game over stays open (it once sank through the ground).
TEST(JumpRun, TheWinnerStaysOnTheGroundAfterTheMatch) {
    auto dir = freshDir("winner");
    auto r = runRedazev("--headless --scene Game --set-int TutorialStage=3 --seed 4 --autoplay --seconds 600 --dump " +
                        (dir / "end.json").string() + " --data-dir " + (dir / "d").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto d = nlohmann::json::parse(readFile(dir / "end.json"));
    for (auto& o : d["objects"])
        if (o["components"].contains("Qel_GameManager")) ASSERT_TRUE(o["components"]["Qel_GameManager"]["isWinner"]);
    EXPECT_GT(playerY(dir / "end.json"), -3.f) << "seed 4 ends on the ground near y 0";
    std::filesystem::remove_all(dir);
}

}  // namespace
