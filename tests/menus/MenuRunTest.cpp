/*
 * Runs the game binary headless with a script of taps and waits, then judges the run by the JSON
 * dumps it leaves behind. The script is written first, the process runs to its end, and then the
 * dumps are read, so each check looks at a snapshot and not at a live scene. Because one process
 * makes the whole trip, the session count and the replay request are tested across scene changes
 * within a single launch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunBinary.h"

namespace {

using nlohmann::json;

// Throws on an unknown path instead of returning false, so that an EXPECT_FALSE cannot pass merely
// because an object was renamed.
bool activeIn(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o["active_in_scene"].get<bool>();
    throw std::runtime_error("no object " + path + " in the dump");
}

// The whole way through the binary on a fresh store: launch, main page, a match, back to the menu
// through the match's "Main" button, and a replay.
TEST(MenuRunTest, FromLaunchIntoAMatchBackAndReplay) {
    // The script, the dumps and the game's own data share this directory, so the store starts
    // without a profile from an earlier run.
    auto dir = apptest::freshDir("menu-run");
    auto d = [&](const char* name) { return (dir / name).string(); };
    apptest::writeFile(dir / "run.txt",
                       "frames 420\n"  // logo 2.75 s, loading window 2.6 s, fade
                       "dump " + d("main.json") + "\n"
                       "tap Canvas/MainWindow/Play\n"
                       "frames 60\n"
                       "dump " + d("loading.json") + "\n"
                       "frames 150\n"
                       "dump " + d("game.json") + "\n"
                       "tap Canvas/SettingsButton\n"
                       "frames 30\n"
                       "tap Canvas/SettingWindow/Panel/Main\n"
                       "frames 45\n"
                       "dump " + d("back.json") + "\n"
                       "tap Canvas/MainWindow/Play\n"
                       "frames 210\n"
                       "send GameManager Buttons Replay\n"
                       "frames 40\n"
                       "dump " + d("replay.json") + "\n"
                       "frames 180\n"
                       "dump " + d("again.json") + "\n");
    // A player past the guided match, today's calendar reward taken, so nothing stands before Play.
    auto r = apptest::runRedazev("--headless --seed 5 --set-int TutorialStage=3 --set-int OpenedDays0=1 --data-dir '" +
                                 dir.string() + "' --script '" + d("run.txt") + "' --frames 2000");
    // This has to stop the test: after a failed run the dumps may be missing, and parsing them
    // would hide the program's own output behind a JSON error.
    ASSERT_EQ(r.code, 0) << r.output;
    auto read = [&](const char* name) { return json::parse(apptest::readFile(dir / name)); };

    json main = read("main.json");
    EXPECT_EQ(main["scene"], "Main");
    EXPECT_TRUE(activeIn(main, "Canvas/MainWindow"));
    EXPECT_FALSE(activeIn(main, "Canvas/StartLogoWindow"));
    EXPECT_FALSE(activeIn(main, "Canvas/CheckInternetWindow/LoadingWindow"));
    EXPECT_EQ(main["store"]["SessionCount"]["value"], 1);

    // Taken 60 frames after Play, when the main page has closed but the bar is still filling; the
    // match itself is dumped 150 frames later.
    json loading = read("loading.json");
    EXPECT_TRUE(activeIn(loading, "Canvas/LoadingScreen"));

    json game = read("game.json");
    EXPECT_EQ(game["scene"], "Game");
    EXPECT_EQ(game["profile"]["TutorialStage"], 3);

    json back = read("back.json");
    EXPECT_EQ(back["scene"], "Main");
    EXPECT_TRUE(activeIn(back, "Canvas/MainWindow"));
    EXPECT_FALSE(activeIn(back, "Canvas/StartLogoWindow"));
    EXPECT_FALSE(activeIn(back, "Canvas/CheckInternetWindow/LoadingWindow")) << "no loading window on a return";
    // Still 1, because coming back from a match is not a new launch.
    EXPECT_EQ(back["store"]["SessionCount"]["value"], 1);

    // The dump comes 40 frames after the Replay message, with the menu loaded again and its bar
    // running. The 180 frames after it outlast the 2 s bar and the fade, so the last dump is in
    // the match.
    json replay = read("replay.json");
    EXPECT_EQ(replay["scene"], "Main");
    EXPECT_TRUE(activeIn(replay, "Canvas/LoadingScreen")) << "a replay goes straight to the loading bar";
    EXPECT_FALSE(activeIn(replay, "Canvas/MainWindow"));
    EXPECT_FALSE(activeIn(replay, "Canvas/CheckInternetWindow"));

    EXPECT_EQ(read("again.json")["scene"], "Game");
    // Reached when no ASSERT or exception ended the test early; after such an end the dumps stay
    // on disk for inspection.
    std::filesystem::remove_all(dir);
}

}  // namespace
