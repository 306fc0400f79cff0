/*
 * Runs the game binary as a separate process with options and scripts, then checks its exit code,
 * its printed text and its JSON dump. Tests that need files take a folder of their own from
 * freshDir and pass one inside it as --data-dir, which keeps their stores apart. The codes
 * expected are 0 for a normal end, 2 for refused input, 3 for unusable content files and 4 for a
 * script command that could not be carried out. Tests that need their own asset tree put the
 * binary beside it and start it through popen instead of runRedazev.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/store/KeyValueStore.h"
#include "tests/app/RunBinary.h"

namespace {

using apptest::freshDir;
using apptest::readFile;
using apptest::runRedazev;
using apptest::writeFile;

TEST(CommandLine, HeadlessSandboxDumpsTheSameBytesTwice) {
    auto dir = freshDir("dump");
    std::string common =
        "--headless --scene Sandbox --frames 120 --seed 7 --data-dir " + (dir / "d").string();
    // Both runs use the same data folder, so the second starts with whatever store the first one
    // left. Equal bytes therefore also show that a run leaves nothing behind that changes the next
    // dump.
    auto a = runRedazev(common + " --dump " + (dir / "a.json").string());
    auto b = runRedazev(common + " --dump " + (dir / "b.json").string());
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    auto text = readFile(dir / "a.json");
    EXPECT_EQ(text, readFile(dir / "b.json"));
    auto d = nlohmann::json::parse(text);
    EXPECT_EQ(d["scene"], "Sandbox");
    EXPECT_EQ(d["frame"], 120);
    // A headless frame advances the clock by a fixed 1/60 s: 120 / 60 = 2.0, however long the run
    // really takes.
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 2.0);
    for (auto key : {"scene_index", "unscaled_time", "time_scale", "objects", "profile", "store", "log"})
        EXPECT_TRUE(d.contains(key)) << key;
    // This has to stop the test when the list is empty, because the loop below reads entry 0.
    ASSERT_FALSE(d["objects"].empty());
    for (auto key : {"path", "name", "tag", "layer", "active", "active_in_scene", "position", "scale",
                     "rotation", "components"})
        EXPECT_TRUE(d["objects"][0].contains(key)) << key;
}

TEST(CommandLine, StoreSettingsReachTheDump) {
    auto dir = freshDir("set");
    auto r = runRedazev("--headless --scene Sandbox --frames 1 --data-dir " + (dir / "d").string() +
                        " --set-int Coin=250 --set-float ExpPlayer=0.5 --set-text Nickname=Ana --dump " +
                        (dir / "o.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto d = nlohmann::json::parse(readFile(dir / "o.json"));
    // Comparing the whole object checks type and value together, and also fails if another key
    // appears beside them.
    EXPECT_EQ(d["store"]["Coin"], (nlohmann::json{{"type", "int"}, {"value", 250}}));
    // 0.5 has an exact binary form, so plain equality holds even if the value passes through a
    // float.
    EXPECT_EQ(d["store"]["ExpPlayer"]["value"], 0.5);
    EXPECT_EQ(d["store"]["Nickname"]["type"], "text");
}

// One run and the end it must have. The name serves both as the folder name and as the test's
// name, so it must be unique and consist of letters and digits.
struct ExitCase {
    const char* name;
    std::string args;
    std::string script;  // written to a file and passed with --script when not empty
    int code;
    const char* message;
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

// The data folder and the optional script are appended after the case's own arguments, so a case
// that wants a special --script path puts it in args and leaves script empty.
TEST_P(ExitCodes, BadInputEndsWithItsCodeAndNamesTheProblem) {
    auto dir = freshDir(GetParam().name);
    std::string args = GetParam().args + " --data-dir " + (dir / "d").string();
    if (!GetParam().script.empty()) {
        writeFile(dir / "s.txt", GetParam().script);
        args += " --script " + (dir / "s.txt").string();
    }
    auto r = runRedazev(args);
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
    // The limit covers the whole output. 1e300 written out in full has 301 digits, so echoing it
    // that way would already fail here.
    EXPECT_LT(r.output.size(), 300u) << r.output;  // one plain line, not a wall of digits
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitCodes,
    ::testing::Values(
        ExitCase{"UnknownOption", "--headless --bogus", "", 2, "bogus"},
        ExitCase{"BadSetInt", "--headless --set-int Coin=lots", "", 2, "--set-int"},
        ExitCase{"BadClock", "--headless --clock 2026-13-01T00:00:00", "", 2, "--clock"},
        ExitCase{"UnknownScene", "--headless --scene Nowhere", "", 2, "Nowhere"},
        ExitCase{"BadScriptLine", "--headless --scene Sandbox", "frames 2\njump high\n", 2, ":2:"},
        ExitCase{"BadScriptNumber", "--headless --scene Sandbox", "# warm up\nframes many\n", 2, ":2:"},
        ExitCase{"SendToMissingObject", "--headless --scene Sandbox", "frames 1\nsend Nope Do x\n", 4,
                 "script line 2"},
        ExitCase{"Quit", "--headless --scene Sandbox --frames 100000", "frames 3\nquit\n", 0, ""},
        // Numbers that do not fit, or mean nothing, are refused with a short message.
        ExitCase{"SecondsNotANumber", "--headless --scene Sandbox --seconds nan", "", 2, "--seconds"},
        ExitCase{"FramesPastLong", "--headless --frames 99999999999999999999", "", 2, "--frames"},
        ExitCase{"FramesNegative", "--headless --frames -1", "", 2, "from 0 to"},
        ExitCase{"SeedNegative", "--headless --seed -1", "", 2, "--seed"},
        ExitCase{"SeedPast64Bits", "--headless --seed 18446744073709551616", "", 2, "--seed"},
        ExitCase{"SetFloatNotANumber", "--headless --set-float ExpPlayer=nan", "", 2, "--set-float"},
        ExitCase{"SetTextNotUtf8", "--headless --set-text \"Nickname=$(printf '\\377')\"", "", 2, "UTF-8"},
        ExitCase{"ScriptIsAFolder", "--headless --scene Sandbox --script /tmp", "", 2, "folder"},
        ExitCase{"ScriptWithoutEnd", "--headless --scene Sandbox --script /dev/zero", "", 2, "longer than"},
        ExitCase{"ScriptFramesPastLong", "--headless --scene Sandbox", "frames 1e300\n", 2, ":1:"},
        ExitCase{"ScriptFingerPastInt", "--headless --scene Sandbox", "touch down 1e10 0 0\n", 2, ":1:"},
        ExitCase{"ScriptClockFarAway", "--headless --scene Sandbox", "clock +1e300\n", 2, ":1:"},
        ExitCase{"ScriptClockPastInt64", "--headless --scene Sandbox", "clock +9223372036854775000\n", 2, ":1:"},
        ExitCase{"ScriptDumpNowhere", "--headless --scene Sandbox", "frames 1\ndump /no/such/dir/x.json\n", 4,
                 "script line 2"},
        ExitCase{"ScriptWaitPastAYear", "--headless --scene Sandbox", "wait 1e308\n", 2, ":1:"},
        ExitCase{"SendWordToANumber", "--headless --scene Sandbox",
                 "frames 1\nsend Canvas/Counter Add lots\n", 2, "script line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, BadSceneFileExitsWithCodeThreeNamingTheField) {
    auto dir = freshDir("content");
    const apptest::RemovedAtEnd cleanup{dir};
    auto assets = dir / "assets";
    std::filesystem::create_directories(assets / "scenes");
    writeFile(assets / "scenes" / "build.json", R"({"scenes": ["Main", "Game", "Tutorial", "Sandbox"]})");
    // The child's layer is a word the loader must refuse. Nesting Eye under Cam lets the test
    // check that the message gives the full path, Cam/Eye, and not just the object's own name.
    writeFile(assets / "scenes" / "Sandbox.json",
              R"({"objects": [{"name": "Cam", "children": [{"name": "Eye", "layer": "front"}]}]})");
    // The binary looks for assets next to itself first: run a copy that sits beside the broken tree.
    std::filesystem::copy_file(REDAZEV_BINARY, dir / "redazev");
    auto run = [&] {
        // popen captures standard output only, so 2>&1 is needed to see messages written to
        // stderr. The lambda reads to the end before pclose, so the child cannot stall on a full
        // pipe.
        std::string cmd = (dir / "redazev").string() + " --headless --scene Sandbox --frames 1 --data-dir " +
                          (dir / "d").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[1024];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        const int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 3) << out;
        return out;
    };
    // Without the weapon table nothing loads: the table is named.
    std::string out = run();
    EXPECT_NE(out.find("weapons.json"), std::string::npos) << out;

    // Adding only the weapon table takes the second run past the first complaint, so it must now
    // name the scene file, the object and the field. The broken scene was there in the first run
    // too, which shows that the table is reported first.
    std::filesystem::create_directories(assets / "data");
    std::filesystem::copy_file(std::filesystem::path(REDAZEV_ASSETS_DIR) / "data" / "weapons.json",
                               assets / "data" / "weapons.json");
    out = run();
    EXPECT_NE(out.find("Sandbox.json"), std::string::npos) << out;
    EXPECT_NE(out.find("Cam/Eye"), std::string::npos) << out;
    EXPECT_NE(out.find("layer"), std::string::npos) << out;
}

}  // namespace

namespace {

// The sandbox's button counts taps; a tap goes through the same queue as a finger, headless included.
TEST(CommandLine, ScriptedTapsReachButtonsButNotMaskedRows) {
    auto dir = freshDir("tap");
    // One tap goes to the button and one to the label inside it. Both must count, giving 2, so a
    // tap that lands on the label has to reach the button around it.
    writeFile(dir / "ok.txt", "frames 5\ntap Canvas/Button\ntap Canvas/Button/Label\nframes 2\n");
    auto r = runRedazev("--headless --scene Sandbox --data-dir " + (dir / "d").string() + " --script " +
                        (dir / "ok.txt").string() + " --dump " + (dir / "o.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto d = nlohmann::json::parse(readFile(dir / "o.json"));
    for (auto& o : d["objects"])
        if (o["path"] == "Canvas/Counter") {
            EXPECT_EQ(o["components"]["ShowcaseCounter"]["count"], 2);
        }

    writeFile(dir / "masked.txt", "frames 2\ntap Canvas/List/Content/Row8\n");
    r = runRedazev("--headless --scene Sandbox --data-dir " + (dir / "d").string() + " --script " +
                   (dir / "masked.txt").string());
    EXPECT_EQ(r.code, 4) << r.output;
    EXPECT_NE(r.output.find("script line 2"), std::string::npos) << r.output;
}

// Crates fall and come to rest; the trigger zone has seen them pass.
TEST(CommandLine, SandboxPhysicsSettlesOnTheFloor) {
    auto dir = freshDir("fall");
    // 240 frames at 1/60 s give the crates 4 seconds to fall and settle.
    auto r = runRedazev("--headless --scene Sandbox --frames 240 --data-dir " + (dir / "d").string() +
                        " --dump " + (dir / "o.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto d = nlohmann::json::parse(readFile(dir / "o.json"));
    int crates = 0;
    for (auto& o : d["objects"]) {
        std::string path = o["path"];
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // prefix test.
        if (path.rfind("Crate", 0) == 0) {
            ++crates;
            // Dropped from 1.5 to 4.1: each rests on the floor (top at -2.6), the ledge or another crate.
            EXPECT_GT(o["position"][1].get<double>(), -2.8) << path;
            // The lower bound is 0.2 under the floor's top, so a crate that dropped through fails.
            // The upper bound is below the lowest starting height of 1.5, so a crate that never
            // fell fails too.
            EXPECT_LT(o["position"][1].get<double>(), 0.5) << path;
        }
        if (path == "TriggerZone") {
            EXPECT_GE(o["components"]["ShowcaseTint"]["entered"].get<int>(), 1);
        }
    }
    // Without this count a dump with no crates at all would pass, since the checks in the loop
    // would not run.
    EXPECT_EQ(crates, 6);
}

}  // namespace

// The scenes --help offers are exactly the build list's scenes that have a file, and each of them loads.
TEST(CommandLine, HelpListsTheScenesTheBuildLoads) {
    auto help = runRedazev("--help");
    ASSERT_EQ(help.code, 0) << help.output;
    auto open = help.output.find("start in this scene (");
    ASSERT_NE(open, std::string::npos) << help.output;
    // Moves from the start of the phrase to the first scene name after the bracket.
    open += std::string("start in this scene (").size();
    std::string listed = help.output.substr(open, help.output.find(')', open) - open);
    std::vector<std::string> offered;
    // Splits the list at each comma and space. For "Main, Game" the first pass finds the comma at
    // 4, takes 4 characters and goes on at 6; the second finds no comma, takes the rest and stops.
    for (size_t at = 0; at <= listed.size();) {
        size_t comma = listed.find(", ", at);
        offered.push_back(listed.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    auto build = nlohmann::json::parse(readFile(std::filesystem::path(REDAZEV_ASSETS_DIR) / "scenes" / "build.json"));
    std::vector<std::string> present;
    // A scene in the build list without a file is left out here, so --help must leave it out as
    // well.
    for (auto& n : build["scenes"])
        if (std::filesystem::exists(std::filesystem::path(REDAZEV_ASSETS_DIR) / "scenes" / (n.get<std::string>() + ".json")))
            present.push_back(n.get<std::string>());
    // Comparing vectors checks the order too: --help has to list the scenes in the order of
    // build.json.
    EXPECT_EQ(offered, present) << help.output;
    auto dir = freshDir("help-scenes");
    for (auto& name : offered) {
        // The data folder is shared by the whole loop, so each later scene starts with the store
        // the earlier ones left.
        auto r = runRedazev("--headless --frames 2 --scene " + name + " --data-dir " + (dir / "d").string());
        EXPECT_EQ(r.code, 0) << name << ": " << r.output;
    }
}
namespace {

// A damaged store is reported on stderr in headless runs too, and a text that is not UTF-8 in the
// store (written by another program) still gives a complete dump.
TEST(CommandLine, StoreProblemsReachStderrAndNeverStopTheDump) {
    auto dir = freshDir("storetext");
    std::filesystem::create_directories(dir / "d");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "d" / "redazev.db").c_str(), &db), SQLITE_OK);
    // Casting a blob to TEXT keeps its bytes unchecked, which is how invalid text gets into the
    // table. One row has the bad byte in its value, the other in its key, so the dump has to cope
    // with both.
    sqlite3_exec(db,
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "INSERT INTO kv VALUES ('Nickname', 2, CAST(x'41FF42' AS TEXT));"
                 "INSERT INTO kv VALUES (CAST(x'FE' AS TEXT), 0, 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto r = runRedazev("--headless --scene Sandbox --frames 2 --data-dir " + (dir / "d").string() + " --dump " +
                        (dir / "o.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    // The JSON parser throws on invalid UTF-8, so getting past this line shows that neither raw
    // byte reached the dump.
    auto d = nlohmann::json::parse(readFile(dir / "o.json"));
    // Only the bad byte is replaced: 41 FF 42 becomes A, U+FFFD, B.
    EXPECT_EQ(d["store"]["Nickname"]["value"], "A\uFFFDB");

    // Now the whole file is something other than a database. The run must report that and still
    // end with code 0, as a damaged store is not fatal.
    writeFile(dir / "d" / "redazev.db", "this is not a store");
    r = runRedazev("--headless --scene Sandbox --frames 2 --data-dir " + (dir / "d").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("was damaged"), std::string::npos) << r.output;
}

// An empty folder name is a mistake, never a way to reach the player's real save.
TEST(CommandLine, AnEmptyDataDirIsRefused) {
    auto r = runRedazev("--headless --scene Sandbox --frames 1 --data-dir ''");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--data-dir needs a folder"), std::string::npos) << r.output;
}

// A content file replaced by a folder ends the run with code 3 naming it, not with an abort.
TEST(CommandLine, AContentFileThatIsAFolderExitsWithCodeThreeNamingIt) {
    namespace fs = std::filesystem;
    auto dir = freshDir("contentfolder");
    const apptest::RemovedAtEnd cleanup{dir};
    fs::create_directories(dir / "bin");
    std::error_code ec;
    // A hard link saves copying the binary and, unlike a symbolic link, has no other path to
    // resolve to, so the game looks for assets in this folder. Links cannot cross file systems,
    // hence the copy when linking fails.
    fs::create_hard_link(REDAZEV_BINARY, dir / "bin" / "redazev", ec);
    if (ec) fs::copy_file(REDAZEV_BINARY, dir / "bin" / "redazev");
    // The game looks for its assets beside its binary.
    fs::copy(fs::path(REDAZEV_BINARY).parent_path().parent_path().parent_path() / "assets", dir / "bin" / "assets",
             fs::copy_options::recursive);
    // Each file is put back before the next one is replaced, so just one is wrong in each run and
    // the message must name that one.
    for (const char* file : {"templates/Armor.json", "anim/stickman.json", "data/physics.json"}) {
        const fs::path f = dir / "bin" / "assets" / file;
        // += changes a temporary copy of the path, so f keeps the name that the folder, and later
        // the restored file, must have.
        fs::rename(f, fs::path(f) += ".away");
        fs::create_directory(f);
        const std::string cmd = (dir / "bin" / "redazev").string() +
                                " --headless --scene Game --frames 3 --data-dir " + (dir / "d").string() +
                                " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        const int status = pclose(p);
        // WIFEXITED is false for a process ended by a signal, as abort does, so a crash cannot
        // pass for an orderly exit with code 3.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << file << ": " << out;
        EXPECT_NE(out.find(file), std::string::npos) << out;
        EXPECT_NE(out.find("folder"), std::string::npos) << out;
        // The folder has to go first, because a file cannot be renamed over a directory. remove
        // succeeds here only if the folder is still empty.
        fs::remove(f);
        fs::rename(fs::path(f) += ".away", f);
    }
}

// Two copies on one data folder: the second says so on stderr and on its screen, in the player's
// language (the English detail stays on stderr), plays on, and the first copy's progress stays as
// that copy left it.
TEST(CommandLine, ASecondCopyOnTheSameSaveSaysSoAndLeavesTheFirstCopysProgress) {
    auto dir = freshDir("twocopies");
    const auto data = dir / "d";
    std::filesystem::create_directories(data);
    {
        // This store object plays the first copy and holds the lock until the block ends, so it
        // must stay alive through both runs below.
        eng::KeyValueStore first(data / "redazev.db");  // the first copy, still running
        // If this object could not save, the runs below would not meet a save in use, so the test
        // stops here.
        ASSERT_TRUE(first.saving());
        first.setInt("Coin", 250);
        first.setInt("TutorialStage", 3);
        struct Case {
            const char* language;
            const char* banner;  // a piece of the strip's words
        };
        for (const Case c : {Case{"en", "Another copy of the game is using this save"},
                             Case{"zh", "另一个正在运行的游戏"}}) {
            SCOPED_TRACE(c.language);
            // The second copy sets the very key that the first holds at 250. Its dump must show 1,
            // while the checks after the loop still expect 250.
            auto r = runRedazev(
                "--headless --frames 30 --set-int Coin=1 --set-text Language=" + std::string(c.language) +
                " --data-dir " + data.string() + " --dump " + (dir / "o.json").string());
            ASSERT_EQ(r.code, 0) << r.output;
            EXPECT_NE(r.output.find("another copy of the game is using this save"), std::string::npos)
                << r.output;
            auto d = nlohmann::json::parse(readFile(dir / "o.json"));
            EXPECT_EQ(d["store"]["Coin"]["value"], 1);  // it plays on with what it was given, in memory
            // Starts as false, so a dump without the banner object fails just as one with a hidden
            // banner does.
            bool banner = false;
            for (auto& o : d["objects"])
                if (o["path"] == "Canvas/SaveNotice/Banner/Text") {
                    banner = o["active_in_scene"];
                    const std::string words = o["components"]["Text"]["text"];
                    EXPECT_NE(words.find(c.banner), std::string::npos) << words;
                    // A Latin letter here means that part of the text was left in English. The
                    // cast is required: bytes of Chinese UTF-8 text are 0x80 or above, negative
                    // where char is signed, and isalpha is undefined for such values.
                    if (std::string(c.language) == "zh")
                        EXPECT_FALSE(
                            std::any_of(words.begin(), words.end(),
                                        [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                            << "English inside the Chinese strip: " << words;
                }
            EXPECT_TRUE(banner);
        }
        // Checks what the first copy itself still sees; the reopened store below checks what is in
        // the file.
        EXPECT_EQ(first.getInt("Coin"), 250);
    }
    // Opened only after the block has destroyed the first store; while that one lived, this would
    // have been a second copy itself.
    eng::KeyValueStore reopened(data / "redazev.db");
    EXPECT_TRUE(reopened.saving());  // the lock went with the copy that held it
    EXPECT_EQ(reopened.getInt("Coin"), 250);
}

}  // namespace
