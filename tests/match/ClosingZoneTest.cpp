#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "match/Qel_GameManager.h"
#include "navigation/Qel_NeighborManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "player/PlayerRules.h"
#include "player/Qel_PlayerController.h"
#include "tests/match/MatchScene.h"
#include "tests/profile/ProfileFixture.h"
#include "tutorial/Qel_TutorialManager.h"

namespace {

using nlohmann::json;
using G = Qel_GlobalData;

const std::string kCols = "ABCD";
const std::string kRows = "1234";

std::vector<std::string> gridNeighbours(const std::string& a) {
    int c = static_cast<int>(kCols.find(a[0])), r = static_cast<int>(kRows.find(a[1]));
    std::vector<std::string> out;
    const int d[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (auto& s : d) {
        int nc = c + s[0], nr = r + s[1];
        if (nc >= 0 && nc < 4 && nr >= 0 && nr < 4) out.push_back(std::string{kCols[nc], kRows[nr]});
    }
    return out;
}

// The small match scene with a navigator map of the whole island (boxes with an image, the zone's
// animator and their neighbours), the clock's animator and the blue tint. Many fighters, so that the
// false deaths do not end the match before the zone has closed everything.
json zoneScene(bool realFighter = false) {
    json doc = match_test::matchScene(1000, {true, false, false, false});
    json boxes = json::array(), refs = json::array();
    for (char r : kRows)
        for (char c : kCols) {
            std::string name{c, r};
            json near = json::array();
            for (auto& n : gridNeighbours(name)) near.push_back("Map/" + n);
            boxes.push_back({{"name", name},
                             {"position", {(c - 'A') * 1.7, -(r - '1') * 1.7}},
                             {"components",
                              {{{"type", "Image"}, {"color", "#80c060ff"}},
                               {{"type", "Animator"}, {"controller", "zone_box"}},
                               {{"type", "Qel_NeighborManager"}, {"Neighbor", near}}}},
                             {"children", {{{"name", "Dots"}, {"children", {{{"name", "Dot0"}}, {{"name", "Dot1"}}}}}}}});
            refs.push_back("Map/" + name);
        }
    boxes.push_back({{"name", "PlayerPoint"}});
    boxes.push_back({{"name", "Target"}, {"active", false}});
    boxes.push_back({{"name", "Route"}});
    doc["objects"].push_back({{"name", "Map"},
                              {"components",
                               {{{"type", "Qel_PathManager"}, {"ContainerBox", refs}, {"Player", "Map/PlayerPoint"},
                                 {"Target", "Map/Target"}, {"DorCurrentPath", "Map/Route"}}}},
                              {"children", boxes}});
    doc["objects"].push_back({{"name", "Blue"}, {"components", {{{"type", "Image"}, {"color", "#3060ff00"}}}}});
    for (auto& o : doc["objects"]) {
        if (o["name"] == "GameManager") o["components"][0]["BluePanel"] = "Blue";
        if (o["name"] == "UI")
            for (auto& k : o["children"])
                if (k["name"] == "Timer") k["components"].push_back({{"type", "Animator"}, {"controller", "zone_clock"}});
    }
    if (realFighter) {
        doc["objects"][0] = {{"name", "Player"}, {"template", "Player"}, {"position", {0, 0.05}}};
        doc["objects"].push_back({{"name", "Floor"},
                                  {"tag", "Floor"},
                                  {"layer", 6},
                                  {"position", {0, -1.5}},
                                  {"components", {{{"type", "BoxCollider2D"}, {"size", {80, 1}}, {"offset", {0, -0.5}}}}}});
    }
    return doc;
}

class ClosingZoneTest : public profile_test::ProfileFixture {
protected:
    Qel_GameManager& loadZone(int stage, bool realFighter = false) {
        G::TutorialStage = stage;
        load(zoneScene(realFighter), "Game");
        return gm();
    }
    Qel_GameManager& gm() { return *scene().find("GameManager")->getComponent<Qel_GameManager>(); }
    std::string clock() { return scene().find("UI/Timer")->getComponent<eng::Text>()->text; }
    eng::Object& box(const std::string& n) { return *scene().find("Map/" + n); }
    bool listedAnywhere(const std::string& n) {
        for (char r : kRows)
            for (char c : kCols)
                for (auto& b : box(std::string{c, r}).getComponent<Qel_NeighborManager>()->Neighbor)
                    if (b->name() == n) return true;
        return false;
    }
    std::set<std::string> names(const std::vector<eng::Ref<eng::Object>>& list) {
        std::set<std::string> out;
        for (auto& b : list)
            if (b) out.insert(b->name());
        return out;
    }
    // Runs frames until `done` holds; returns the game time then (or -1 after `limit` seconds of frames).
    template <class F>
    double runUntil(F done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            frames(1);
            if (done()) return eng::engine().time().time;
        }
        return -1;
    }
};

// Two minutes of calm on the clock, then wave 1 is announced for 59 s and closes its five areas:
// black boxes, cut out of every neighbour list, the clock's alarm off again.
TEST_F(ClosingZoneTest, TheFirstWaveComesAfterTwoMinutesAndClosesTheSouthEast) {
    auto& m = loadZone(3);
    frames(1);
    EXPECT_EQ(clock(), "2:00");
    frames(1);
    EXPECT_EQ(clock(), "1:59");
    double announced = runUntil([&] { return m.isClosed; }, 200);
    EXPECT_NEAR(announced, 118, 0.1);
    const std::set<std::string> wave1 = {"B4", "C4", "D4", "D3", "D2"};
    EXPECT_EQ(names(m.objNextClosedZone), wave1);
    frames(2);
    EXPECT_EQ(clock(), "0:59");
    auto* clockAnim = scene().find("UI/Timer")->getComponent<eng::Animator>();
    EXPECT_TRUE(clockAnim->getBool("isClosed"));
    EXPECT_TRUE(box("C4").getComponent<eng::Animator>()->getBool("isClosed"));
    EXPECT_FALSE(box("A1").getComponent<eng::Animator>()->getBool("isClosed"));
    EXPECT_TRUE(listedAnywhere("C4"));

    double closed = runUntil([&] { return !m.isClosed; }, 300);
    EXPECT_NEAR(closed - announced, 59, 0.1);
    EXPECT_EQ(m.CountWave, 2);
    EXPECT_EQ(std::set<std::string>(m.nameClosedZone.begin(), m.nameClosedZone.end()), wave1);
    for (auto& n : wave1) {
        EXPECT_FALSE(listedAnywhere(n)) << n;
        auto c = box(n).getComponent<eng::Image>()->color;
        EXPECT_EQ(c.r + c.g + c.b, 0) << n;
        EXPECT_EQ(c.a, 1) << n;
        EXPECT_FALSE(box(n).getComponent<eng::Animator>()->enabled()) << n;
    }
    // A closed box keeps the open part of its own list, so a route may still start there.
    EXPECT_EQ(names(box("C4").getComponent<Qel_NeighborManager>()->Neighbor), std::set<std::string>{"C3"});
    EXPECT_FALSE(clockAnim->getBool("isClosed"));
}

// All six waves: every area closes once, the last open one is a corner area, and the clock stops at 0:00.
TEST_F(ClosingZoneTest, SixWavesCloseTheWholeIsland) {
    for (uint64_t seed : {3u, 11u}) {
        eng::engine().random().seed(seed);
        auto& m = loadZone(3);
        std::vector<size_t> sizes;
        std::string lastOpen;
        double end = runUntil(
            [&] {
                if (m.isClosed && sizes.size() < static_cast<size_t>(m.CountWave)) {
                    sizes.push_back(m.objNextClosedZone.size());
                    if (m.CountWave == 6) lastOpen = m.objNextClosedZone[0]->name();
                }
                return m.CountWave == 7;
            },
            600);
        EXPECT_NEAR(end, 118 + 6 * 59, 0.5);
        EXPECT_EQ(sizes, (std::vector<size_t>{5, 4, 3, 2, 1, 1}));
        std::set<std::string> closed(m.nameClosedZone.begin(), m.nameClosedZone.end());
        EXPECT_EQ(closed.size(), 16u);
        EXPECT_EQ(m.nameClosedZone.size(), 16u);
        EXPECT_TRUE(std::set<std::string>({"A1", "A2", "B1", "C1"}).count(lastOpen)) << lastOpen;
        frames(120);
        EXPECT_FALSE(m.isClosed);
        EXPECT_EQ(clock(), "0:00");
    }
}

// The guided match closes its four fixed areas at tutorial step 7 and announces them again after.
TEST_F(ClosingZoneTest, TheGuidedMatchClosesFourFixedAreas) {
    auto& m = loadZone(0);
    frames(70);  // the welcome message pauses the match; close it
    m.tManager->CloseTutorial();
    eng::engine().setTimeScale(1);
    m.tManager->step = 7;
    frames(1);
    ASSERT_TRUE(m.isClosed);
    EXPECT_EQ(names(m.objNextClosedZone), (std::set<std::string>{"D4", "A3", "B2", "C1"}));
    runUntil([&] { return !m.isClosed; }, 70);
    EXPECT_EQ(m.nameClosedZone.size(), 4u);
    frames(2);
    EXPECT_TRUE(m.isClosed);  // announced again at once while the step stays 7
    runUntil([&] { return !m.isClosed; }, 140);
    EXPECT_EQ(m.nameClosedZone.size(), 8u);
    EXPECT_EQ(m.CountWave, 3);
}

// In a closed area the blue tint is on and the player loses 5 every second, counted only while
// standing there.
TEST_F(ClosingZoneTest, AClosedAreaTintsAndHurtsThePlayerEverySecond) {
    auto& m = loadZone(1, true);
    frames(2);
    auto& pc = *scene().find("Player")->getComponent<Qel_PlayerController>();
    const float health = pc.Health;
    m.nameClosedZone.push_back(m.currentNameLevel);
    frames(1);  // the flag is read at the end of the frame
    EXPECT_TRUE(m.isFatic);
    frames(30);
    EXPECT_FLOAT_EQ(scene().find("Blue")->getComponent<eng::Image>()->color.a, 0.177f);
    EXPECT_FLOAT_EQ(pc.Health, health);  // half a second in: no hit yet
    m.nameClosedZone.clear();            // out of the closed area for a while
    frames(120);
    EXPECT_FLOAT_EQ(scene().find("Blue")->getComponent<eng::Image>()->color.a, 0);
    EXPECT_FLOAT_EQ(pc.Health, health);
    m.nameClosedZone.push_back(m.currentNameLevel);
    frames(33);  // the other half second, and the first hit of 5 (less what the fighter's level takes off)
    const float hit = static_cast<float>(player::reducedDamage(5, G::LevelPlayer));
    EXPECT_FLOAT_EQ(pc.Health, health - hit);
    frames(60);
    EXPECT_FLOAT_EQ(pc.Health, health - 2 * hit);
}

// A house is never closed: "house" is no area name.
TEST_F(ClosingZoneTest, NoZoneDamageInsideAHouse) {
    auto& m = loadZone(1, true);
    frames(2);
    auto& pc = *scene().find("Player")->getComponent<Qel_PlayerController>();
    const float health = pc.Health;
    m.nameClosedZone.push_back(m.currentNameLevel);
    m.currentNameLevel = "house";
    frames(180);
    EXPECT_FALSE(m.isFatic);
    EXPECT_FLOAT_EQ(pc.Health, health);
    EXPECT_FLOAT_EQ(scene().find("Blue")->getComponent<eng::Image>()->color.a, 0);
}

}  // namespace
