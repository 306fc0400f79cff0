// A new player from the first launch to a real match, with the binary and the real controls only:
// the welcome, Play, the guided match (played by the pilot), the level-up window, the whole menu
// tour, the nickname, and Play loading a normal match. No option or stored key is set by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/app/RunBinary.h"

namespace {

using apptest::freshDir;
using apptest::readFile;
using apptest::runRedazev;
using apptest::writeFile;
using nlohmann::json;

// One state dump of the run, searched by object path. A path that is absent counts as not shown
// and gives an empty message, so a false shown() means either hidden or not there.
struct Dump {
    json doc;
    // The pointer leads into doc and dies with this Dump, so a caller that keeps it must keep the
    // Dump as well.
    const json* object(const std::string& path) const {
        for (auto& o : doc["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    bool shown(const std::string& path) const {
        const json* o = object(path);
        return o && (*o)["active_in_scene"].get<bool>();
    }
    int step() const {
        // The manager is found by its component, so callers need not know its path; -1 means that
        // no object carries it.
        for (auto& o : doc["objects"])
            if (o["components"].contains("Qel_TutorialManager")) return o["components"]["Qel_TutorialManager"]["step"];
        return -1;
    }
    std::string message() const {
        const json* o = object("Canvas/TutorialBox/Text");
        return o ? (*o)["components"]["Text"]["text"].get<std::string>() : "";
    }
    // operator[] on a const json must not be given a missing key, hence contains() first. An
    // absent key gives null, which equals no expected number or text.
    json stored(const std::string& key) const { return doc["store"].contains(key) ? doc["store"][key]["value"] : json(); }
    // Names of a parent's children, in drawing order.
    std::vector<std::string> children(const std::string& parent) const {
        std::vector<std::string> out;
        for (auto& o : doc["objects"]) {
            std::string p = o["path"];
            // Keeps direct children: for the parent "Canvas", "Canvas/TutorialBox" passes, while
            // "Canvas/TutorialBox/Text" has a further slash and is left out. The search starts
            // past the parent's own slash.
            if (p.rfind(parent + "/", 0) == 0 && p.find('/', parent.size() + 1) == std::string::npos) out.push_back(o["name"]);
        }
        return out;
    }
};

TEST(FirstLaunchRun, FromTheWelcomeThroughTheGuidedMatchAndTheTourToARealMatch) {
    auto dir = freshDir("first-launch");
    std::string script = readFile(std::filesystem::path(REDAZEV_TEST_DATA) / "first_launch_to_battle.txt");
    script = std::regex_replace(script, std::regex("@DIR@"), dir.string());
    writeFile(dir / "run.txt", script);
    auto r = runRedazev("--headless --autoplay --seed 1 --script " + (dir / "run.txt").string() + " --data-dir " +
                        dir.string());
    // Stops here on failure, because a run that broke off may have left some of the dumps below
    // unwritten.
    ASSERT_EQ(r.code, 0) << r.output;
    auto at = [&](const char* name) { return Dump{json::parse(readFile(dir / (std::string(name) + ".json")))}; };
    const std::string layer = "Canvas/MainWindow/TutorialLayer";

    Dump welcome = at("a");
    EXPECT_EQ(welcome.doc["scene"], "Main");
    EXPECT_EQ(welcome.message(), "Welcome to Redazev! Let’s start mastering the game!\n \nPress the “Play” button");
    EXPECT_TRUE(welcome.shown(layer + "/Dim"));
    EXPECT_TRUE(welcome.shown(layer + "/Play/Tile")) << "Play stays lit over the veil";

    EXPECT_EQ(at("b").doc["scene"], "Tutorial");
    Dump over = at("c");
    // Step 9 belongs to the guided match; the menu tour counts its own steps, so the later dumps
    // read 2, 4, 7 and 8.
    EXPECT_EQ(over.step(), 9);
    EXPECT_TRUE(over.shown("Canvas/GameOverWindow"));
    // Both values are stored while the game-over window is still up, so the level-up window in the
    // next dump shows a level already saved.
    EXPECT_EQ(over.stored("Tutorial_step"), 1);
    EXPECT_EQ(over.stored("LevelPlayer"), 2);

    Dump back = at("d");
    EXPECT_EQ(back.doc["scene"], "Main");
    EXPECT_TRUE(back.shown("Canvas/LevelReward/LevelRewardWindow"));
    EXPECT_EQ(back.object("Canvas/LevelReward/LevelRewardWindow/Panel/Reward/Level")->at("components")["Text"]["text"], "2");
    EXPECT_FALSE(back.shown("Canvas/TutorialBox")) << "no word over the open window";
    Dump level = at("d2");
    EXPECT_FALSE(level.shown("Canvas/LevelReward/LevelRewardWindow"));
    EXPECT_TRUE(level.shown("Canvas/TutorialBox"));
    EXPECT_EQ(level.message(), "You have reached the second level. Soldier, you are no longer a newcomer.");
    // The box itself is shown, so the picture's own flag is what hides it for this message.
    EXPECT_FALSE(level.object("Canvas/TutorialBox/Picture")->at("active").get<bool>());

    // The veil, then the lit entry, over everything else of the main page.
    Dump rewards = at("e");
    EXPECT_EQ(rewards.step(), 2);
    auto order = rewards.children(layer);
    // The comparison below starts at end() - 2, which needs at least two children.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()), (std::vector<std::string>{"Dim", "Chests"}));
    EXPECT_TRUE(rewards.shown(layer + "/Chests/Tile"));
    Dump tasks = at("f");
    EXPECT_EQ(tasks.step(), 4);
    order = tasks.children(layer);
    EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()), (std::vector<std::string>{"Dim", "Missions"}));
    Dump calendar = at("g");
    EXPECT_EQ(calendar.step(), 7);
    EXPECT_TRUE(calendar.shown("Canvas/CalendarWindow"));
    Dump named = at("h");
    EXPECT_EQ(named.step(), 8);
    EXPECT_EQ(named.stored("Nickname"), "Nova");
    // Stage 3 is a finished tutorial: with it stored, Play loads Game in the next dump, where dump
    // b had Tutorial.
    EXPECT_EQ(at("i").stored("TutorialStage"), 3);
    Dump battle = at("j");
    EXPECT_EQ(battle.doc["scene"], "Game");
    std::filesystem::remove_all(dir);
}

}  // namespace
