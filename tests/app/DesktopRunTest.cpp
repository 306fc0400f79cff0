/*
 * Starts the built game through the shell and judges it from outside. The developer-key test
 * writes an input script, runs the game on it and reads back the JSON state dumped at the end; the
 * other tests go mainly by exit code and captured text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunBinary.h"

namespace {

using apptest::freshDir;
using apptest::readFile;
using apptest::runRedazev;
using apptest::writeFile;

// Returns a copy of the first object with this path, or a JSON null when there is none, so check
// is_null() before indexing the result.
nlohmann::json objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o;
    return nullptr;
}

// The menu after its start-up, the two developer chords, and whatever `then` adds.
std::string chordScript(const std::string& then) {
    const std::string chord = "key down lctrl\nkey down lshift\nkey down {0}\nframes 2\nkey up {0}\n"
                              "key up lshift\nkey up lctrl\nframes 2\n";
    auto with = [&](const char* key) {
        std::string s = chord;
        // Each pass searches from the start again, so the loop ends only because no key name
        // contains "{0}" itself.
        for (size_t at; (at = s.find("{0}")) != std::string::npos;) s.replace(at, 3, key);
        return s;
    };
    return "frames 420\n" + with("g") + with("d") + "frames 30\n" + then;
}

// A player's run has no developer keys: Ctrl+Shift+D and Ctrl+Shift+G change nothing. With --dev the
// star key gives 20 stars and the erase key asks; only ERASE erases.
TEST(DesktopRun, DeveloperKeysOnlyWithDevAndEraseAsksFirst) {
    auto dir = freshDir("devkeys");
    // Coin=777 puts a Coin key in the store, so its absence from the dump shows that the erase
    // happened.
    const std::string common = "--headless --scene Main --seed 3 --clock 2026-12-23T10:00:00 --set-int TutorialStage=3 "
                               "--set-int Coin=777 ";
    struct Case {
        const char* name;
        std::string flags;
        std::string then;
        bool asked;
        int stars;
        bool erased;
    } cases[] = {
#ifndef REDAZEV_DEBUG_BUILD  // a debug build has the keys from the start
        {"player", "", "", false, 0, false},
#endif
        {"dev", "--dev", "", true, 20, false},
        {"dev, then ERASE", "--dev", "tap Canvas/EraseWindow/Panel/Erase\nframes 30\n", false, 0, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A data directory per case keeps stars or an erased store from carrying over into the
        // next. Only its parent exists here; the binary has to create this one for the dump.
        const auto run = dir / std::to_string(n++);
        writeFile(dir / "s.txt", chordScript(c.then));
        auto r = runRedazev(common + c.flags + " --script " + (dir / "s.txt").string() + " --data-dir " +
                            run.string() + " --dump " + (run / "dump.json").string());
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.output;
        auto d = nlohmann::json::parse(readFile(run / "dump.json"));
        auto question = objectAt(d, "Canvas/EraseWindow");
        // The window must be in the dump even where it is expected closed; active_in_scene tells
        // the two states apart.
        ASSERT_FALSE(question.is_null()) << c.name;
        EXPECT_EQ(question["active_in_scene"], c.asked) << c.name;
        EXPECT_EQ(d["profile"]["CountDayliStars"], c.stars) << c.name;
        EXPECT_EQ(d["store"].contains("Coin"), !c.erased) << c.name;
    }
}

TEST(DesktopRun, WithoutADisplayAWindowedRunStopsAtOnce) {
    auto dir = freshDir("nodisplay");
    // The prefix changes the environment of the child alone. SDL_VIDEODRIVER goes too, as it could
    // select a driver that needs no display.
    auto r = apptest::runRedazevIn("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                              "--data-dir " + (dir / "d").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("no display found; use --headless to run without a window"), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "d" / "redazev.db")) << "nothing is written before it stops";
}

// Log lines go to stderr; stdout holds only what a command prints on purpose (the help, the version).
TEST(DesktopRun, StdoutHoldsOnlyWhatACommandPrints) {
    auto dir = freshDir("stdout");
    auto run = apptest::runRedazevStdout("--headless --scene Game --set-int TutorialStage=3 --autoplay --frames 600 "
                                         "--data-dir " + (dir / "d").string());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "");
    auto help = apptest::runRedazevStdout("--help");
    EXPECT_NE(help.output.find("--window WxH"), std::string::npos) << help.output;
    EXPECT_EQ(apptest::runRedazevStdout("--version").output, "redazev " REDAZEV_VERSION "\n");
    // The option lacks its value, which makes this a usage error.
    auto bad = apptest::runRedazevStdout("--frames");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.output, "") << "a usage error goes to stderr";
}

}  // namespace
