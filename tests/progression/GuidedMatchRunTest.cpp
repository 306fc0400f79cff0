// The guided first match played with the binary: the pilot reads each message, takes what the script
// offers and follows the marks, the way a new player is led, on a fresh store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>

#include "tests/app/RunBinary.h"

namespace {

using apptest::freshDir;
using apptest::readFile;
using apptest::runRedazev;
using apptest::writeFile;
using nlohmann::json;

// Holds what one dump says of the match. The defaults stand when no object supplies a value: a
// dump without the tutorial manager keeps step at -1, which fails the test's check against a last
// step that starts at 0.
struct Moment {
    int step = -1;
    std::string place;
    float health = 0;
    bool gameOver = false;
};

// Scans the whole object list because the two managers are recognised by their component, whatever
// object carries them, while the player and the end window are recognised by path. A Player entry
// without a Health value makes the JSON conversion throw rather than yield 0.
Moment read(const std::filesystem::path& f) {
    json d = json::parse(readFile(f));
    Moment m;
    for (auto& o : d["objects"]) {
        auto& c = o["components"];
        if (c.contains("Qel_TutorialManager")) m.step = c["Qel_TutorialManager"]["step"];
        if (c.contains("Qel_GameManager")) m.place = c["Qel_GameManager"]["currentNameLevel"];
        if (o["path"] == "Player") m.health = c["Qel_PlayerController"]["Health"];
        if (o["path"] == "Canvas/GameOverWindow") m.gameOver = o["active"];
    }
    return m;
}

TEST(GuidedMatchRun, ANewPlayerIsLedFromTheLandingToTheEnd) {
    auto dir = freshDir("guided");
    constexpr int kDumps = 30, kEvery = 240;
    std::string script;
    // Adds two script lines per round, so a dump follows each run of 240 frames: 0.json after 240
    // frames, 29.json after 7200.
    for (int i = 0; i < kDumps; ++i) script += "frames " + std::to_string(kEvery) + "\ndump " + (dir / (std::to_string(i) + ".json")).string() + "\n";
    writeFile(dir / "run.txt", script);
    auto r = runRedazev("--headless --scene Tutorial --autoplay --seed 1 --script " + (dir / "run.txt").string() +
                        " --data-dir " + dir.string() + " --dump " + (dir / "end.json").string());
    ASSERT_EQ(r.code, 0) << r.output;

    int last = 0;
    std::set<std::string> places;
    for (int i = 0; i < kDumps; ++i) {
        Moment m = read(dir / (std::to_string(i) + ".json"));
        EXPECT_GE(m.step, last) << "the script went back at dump " << i;
        EXPECT_GE(m.health, 30) << "the guided match let the player's health fall below 30";
        last = m.step;
        places.insert(m.place);
    }
    EXPECT_EQ(last, 9);
    EXPECT_TRUE(read(dir / "end.json").gameOver);
    // Places are sampled at the dumps alone, and the sets must be equal, so an unexpected area
    // fails the test just as a missing one does.
    EXPECT_EQ(places, (std::set<std::string>{"B1", "house", "B2", "C2"}));

    json end = json::parse(readFile(dir / "end.json"));
    EXPECT_EQ(end["store"]["Tutorial_step"]["value"], 1);
    EXPECT_EQ(end["store"]["LevelPlayer"]["value"], 2);
    // Passes both when the key was never stored and when it holds 0.
    EXPECT_FALSE(end["store"].contains("TutorialStage") && end["store"]["TutorialStage"]["value"] != 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
