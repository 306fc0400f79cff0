#include <string>

#include "navigation/Qel_CameraManager.h"
#include "match/Qel_GameManager.h"
#include "match/Qel_TravelTrigger.h"
#include "navigation/Qel_PathManager.h"
#include "player/Qel_PlayerController.h"
#include "platform/anim/Animator.h"
#include "platform/render/Screen.h"
#include "tests/profile/ProfileFixture.h"
#include "tutorial/Qel_TutorialManager.h"

namespace {

using nlohmann::json;
using G = Qel_GlobalData;

// An exit: a trigger box whose offset x says its kind, with the arrival point as first child.
json exitObj(const std::string& name, float x, float offsetX, float arrivalDx, const std::string& tag = "") {
    json o = {{"name", name},
              {"position", {x, 0}},
              {"components",
               {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"offset", {offsetX, 1}}, {"size", {1.6, 4}}},
                {{"type", "Qel_TravelTrigger"}}}},
              {"children", {{{"name", "Arrival"}, {"position", {arrivalDx, 0.2}}}}}};
    if (!tag.empty()) o["tag"] = tag;
    return o;
}

json areaObj(const std::string& name, bool active, json exits) {
    json kids = json::array({{{"name", "Content"}}});
    for (auto& e : exits) kids.push_back(e);
    return {{"name", name}, {"active", active}, {"children", kids}};
}

// A1 runs from -20 to 20 with a passage to A2 at 5 and the door of house 0 at -5; B1 lies east of A1,
// C1 west of it (and east of B1); A2 has its passage back at 5. House 0 stands in A1.
json travelScene() {
    json levels = {
        areaObj("A1", true,
                {exitObj("C1", -20, -1, 3), exitObj("0", -5, 0, 0, "Travel house trigger"), exitObj("A2", 5, 0, 0),
                 exitObj("B1", 20, 1, -3)}),
        areaObj("B1", false, {exitObj("A1", -15, -1, 3), exitObj("C1", 15, 1, -3)}),
        areaObj("C1", false, {exitObj("B1", -25, -1, 3), exitObj("A1", 25, 1, -3)}),
        areaObj("A2", false, {exitObj("B2", -20, -1, 3), exitObj("A1", 5, 0, 0), exitObj("C2", 20, 1, -3)}),
    };
    json house = {{"name", "house"},
                  {"active", false},
                  {"children", {{{"name", "Room"}}, {{"name", "LootPoint"}}, exitObj("A1", -9, 0, 0)}}};
    json ui = {{"name", "UI"},
               {"children",
                {{{"name", "BlackPanel"}, {"components", {{{"type", "Animator"}, {"controller", "fade"}}}}},
                 {{"name", "TravelGroup"},
                  {"active", false},
                  {"children", {{{"name", "Travel"}, {"active", false}}, {{"name", "House"}, {"active", false}}}}}}}};
    json gm = {{"type", "Qel_GameManager"},
               {"GeneralCountPlayers", 30},
               {"CountWave", 1},
               {"AllLevels", {"Levels/A1", "Levels/B1", "Levels/C1", "Levels/A2"}},
               {"AllHouses", {"Houses/house"}},
               {"BlackPanel", "UI/BlackPanel"},
               {"TravelButton", "UI/TravelGroup/Travel"},
               {"TravelButtonHouse", "UI/TravelGroup/House"}};
    json player = {{"name", "Player"},
                   {"tag", "Player"},
                   {"layer", 9},
                   {"position", {0, 0.2}},
                   {"components",
                    {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"fixedRotation", true}},
                     {{"type", "BoxCollider2D"}, {"size", {0.6, 2}}}}}};
    return {{"objects",
             {player,
              {{"name", "CameraRig"},
               {"components", {{{"type", "Qel_CameraManager"}}}},
               {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}}}}},
              {{"name", "Levels"}, {"children", levels}},
              {{"name", "Houses"}, {"children", {house}}},
              ui,
              {{"name", "GameManager"}, {"components", {gm}}}}}};
}

class TravelTest : public profile_test::ProfileFixture {
protected:
    // Loaded in tutorial stage 1, so the scene's own area is the start and no loot comes in; then
    // the stage the test asks for (passages offer their button after the tutorial).
    Qel_GameManager& loadIsland(int stage = 3) {
        G::TutorialStage = 1;
        load(travelScene(), "Game");
        frames(1);
        G::TutorialStage = stage;
        return gm();
    }
    Qel_GameManager& gm() { return *scene().find("GameManager")->getComponent<Qel_GameManager>(); }
    Qel_CameraManager& cam() { return *scene().find("CameraRig")->getComponent<Qel_CameraManager>(); }
    eng::Object& player() { return *scene().find("Player"); }
    void placePlayer(float x) {
        auto p = player().position();
        player().setPosition({x, p.y, p.z});
    }
    bool shown(const std::string& path) { return scene().find(path)->activeSelf(); }
    // Lets the fade run out and the arrival happen.
    void arrive() { frames(40); }
    std::string borderNames() {
        auto& b = cam().borders;
        return (b[0] ? b[0]->name() : "-") + "|" + (b[1] ? b[1]->name() : "-");
    }
    float borderX(int i) { return cam().borders[i]->position().x; }
};

// Each edge exit leads to the next area, where the player stands at the exit back's arrival point.
TEST_F(TravelTest, EdgeExitsLeadToTheArrivalPointOfTheNextArea) {
    struct Case {
        float walkTo;
        const char* area;
        float arrivalX;
        const char* borders;
        float left, right;
    };
    const Case cases[] = {
        {20.5f, "B1", -12, "A1|C1", -15, 15},   // over the right end into B1, at its left end
        {-20.0f, "C1", 22, "B1|A1", -25, 25},   // standing exactly on the left end's x is enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        auto& m = loadIsland();
        EXPECT_EQ(m.currentNameLevel, "A1");
        EXPECT_EQ(borderNames(), "C1|B1");
        placePlayer(c.walkTo);
        frames(1);
        EXPECT_TRUE(m.isTravel);
        arrive();
        EXPECT_FALSE(m.isTravel);
        EXPECT_EQ(m.currentNameLevel, c.area);
        EXPECT_EQ(m.currentLevels->name(), c.area);
        EXPECT_EQ(m.LevelIsCurrent, m.currentLevels);
        EXPECT_FALSE(shown("Levels/A1"));
        EXPECT_TRUE(shown(std::string("Levels/") + c.area));
        EXPECT_NEAR(player().position().x, c.arrivalX, 1e-4);
        EXPECT_NEAR(player().position().y, 0.2, 1e-4);
        EXPECT_EQ(borderNames(), c.borders);
        EXPECT_FLOAT_EQ(borderX(0), c.left);
        EXPECT_FLOAT_EQ(borderX(1), c.right);
        EXPECT_FALSE(m.isHouse);
    }
}

TEST_F(TravelTest, AreasConnectBothWays) {
    auto& m = loadIsland();
    placePlayer(20.5f);
    arrive();
    ASSERT_EQ(m.currentNameLevel, "B1");
    placePlayer(-15.5f);  // back over B1's left end
    arrive();
    EXPECT_EQ(m.currentNameLevel, "A1");
    EXPECT_NEAR(player().position().x, 17, 1e-4);  // at A1's right end, facing inwards
    EXPECT_EQ(borderNames(), "C1|B1");
}

// Nothing starts a second travel while the fade runs: walking on over the exit does not count.
TEST_F(TravelTest, NoSecondTravelDuringTheFade) {
    auto& m = loadIsland();
    placePlayer(20.5f);
    frames(1);
    ASSERT_TRUE(m.isTravel);
    EXPECT_EQ(scene().find("UI/BlackPanel")->getComponent<eng::Animator>()->currentStateName(), "Close");
    m.Travel("C1");
    m.NameLevelTrigger = "A2";
    m.TravelButtonDown();
    frames(10);
    m.Travel("A2");
    arrive();
    EXPECT_EQ(m.currentNameLevel, "B1");
    EXPECT_TRUE(shown("Levels/B1"));
    EXPECT_FALSE(shown("Levels/C1"));
    EXPECT_FALSE(shown("Levels/A2"));
}

TEST_F(TravelTest, BordersAreEmptyOnlyBetweenLeavingAndArriving) {
    auto& m = loadIsland();
    m.Travel("B1");
    EXPECT_EQ(borderNames(), "C1|B1");
    frames(29);  // just before half a second
    EXPECT_EQ(borderNames(), "C1|B1");
    EXPECT_TRUE(shown("Levels/A1"));
    frames(3);
    EXPECT_EQ(borderNames(), "A1|C1");
    EXPECT_EQ(scene().find("UI/BlackPanel")->getComponent<eng::Animator>()->currentStateName(), "Open");
}

// A passage offers the travel button while the player stands in it; the button takes the player to
// the passage back in the other area, and that one leads home again.
TEST_F(TravelTest, PassagesOfferTheTravelButton) {
    auto& m = loadIsland();
    frames(5);
    EXPECT_FALSE(shown("UI/TravelGroup/Travel"));
    placePlayer(5);
    frames(5);
    EXPECT_TRUE(shown("UI/TravelGroup/Travel"));
    EXPECT_TRUE(shown("UI/TravelGroup"));
    EXPECT_EQ(m.NameLevelTrigger, "A2");
    m.TravelButtonDown();
    arrive();
    EXPECT_EQ(m.currentNameLevel, "A2");
    EXPECT_NEAR(player().position().x, 5, 1e-4);
    frames(5);  // standing in A2's passage back
    EXPECT_TRUE(shown("UI/TravelGroup/Travel"));
    EXPECT_EQ(m.NameLevelTrigger, "A1");
    placePlayer(0);
    frames(5);
    EXPECT_FALSE(shown("UI/TravelGroup/Travel"));
    EXPECT_FALSE(shown("UI/TravelGroup"));
}

// Before the tutorial's passage step, passages offer nothing.
TEST_F(TravelTest, PassagesStayClosedInTheEarlyTutorial) {
    auto& m = loadIsland(1);
    placePlayer(5);
    frames(5);
    EXPECT_FALSE(shown("UI/TravelGroup/Travel"));
    EXPECT_EQ(m.NameLevelTrigger, "");
}

// In through the door, out through the house's exit: the player is back where it stood, and the
// camera follows again.
TEST_F(TravelTest, HouseInAndOut) {
    auto& m = loadIsland();
    placePlayer(-5.2f);
    frames(5);
    EXPECT_TRUE(shown("UI/TravelGroup/House"));
    EXPECT_EQ(m.targetHouse, scene().find("Houses/house"));
    float standX = player().position().x;
    m.TravelHouseButtonDown();
    arrive();
    EXPECT_TRUE(m.isHouse);
    EXPECT_EQ(m.currentNameLevel, "house");
    EXPECT_TRUE(shown("Houses/house"));
    EXPECT_FALSE(shown("Levels/A1"));
    EXPECT_FALSE(shown("UI/TravelGroup/House"));
    EXPECT_FALSE(cam().enabled());
    EXPECT_EQ(borderNames(), "-|-");
    EXPECT_NEAR(player().position().x, standX - 5, 1e-3);

    placePlayer(-9);  // the house's way out
    frames(5);
    ASSERT_TRUE(shown("UI/TravelGroup/Travel"));
    EXPECT_EQ(m.NameLevelTrigger, "A1");
    m.TravelButtonDown();
    arrive();
    EXPECT_FALSE(m.isHouse);
    EXPECT_EQ(m.currentNameLevel, "A1");
    EXPECT_NEAR(player().position().x, standX, 1e-3);
    EXPECT_NEAR(player().position().y, m.savePos.y, 1e-3);
    EXPECT_TRUE(cam().enabled());
    EXPECT_EQ(borderNames(), "C1|B1");
}

TEST_F(TravelTest, TheHouseButtonNeedsADoor) {
    auto& m = loadIsland();
    m.TravelHouseButtonDown();
    frames(40);
    EXPECT_EQ(m.currentNameLevel, "A1");
    EXPECT_FALSE(m.isTravel);
}

// Inside a house the player cannot walk out of the view.
TEST_F(TravelTest, TheHouseKeepsThePlayerInView) {
    auto& m = loadIsland();
    placePlayer(-5.2f);
    frames(5);
    m.TravelHouseButtonDown();
    arrive();
    ASSERT_TRUE(m.isHouse);
    float camX = cam().object().position().x;
    float half = cam().mainCam->halfWidth();
    placePlayer(camX + half + 4);
    frames(2);
    EXPECT_LE(player().position().x, camX + half + 1e-3);
    EXPECT_TRUE(logged("2"));
}

// A room with walls fills the view at any window shape: after the fade and wherever the player
// walks, the view stays between the walls, or is centred on a room narrower than the view.
TEST_F(TravelTest, ARoomWithWallsFillsTheViewAtAnyShape) {
    json doc = travelScene();
    auto wall = [](const std::string& name, float x) {
        return json{{"name", name},
                    {"position", {x, 0}},
                    {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 14}}, {"offset", {0, 4}}}}}};
    };
    for (auto& o : doc["objects"])
        if (o["name"] == "Houses") {
            o["children"][0]["children"].push_back(wall("WallLeft", -12.5f));
            o["children"][0]["children"].push_back(wall("WallRight", 8.5f));
        }
    const float left = -12, right = 8;  // the walls' faces: a room 20 wide
    const eng::Vec2 screens[] = {{800, 600}, {1024, 768}, {1280, 720}, {2340, 1080}, {3200, 1000}};
    for (auto size : screens) {
        eng::setScreenSize(size);
        G::TutorialStage = 1;
        load(doc, "Game");
        frames(1);
        G::TutorialStage = 3;
        auto& m = gm();
        placePlayer(-5.2f);
        frames(5);
        m.TravelHouseButtonDown();
        arrive();
        ASSERT_TRUE(m.isHouse);
        ASSERT_TRUE(cam().enabled());
        EXPECT_EQ(borderNames(), "-|-");  // the navigator measures no area inside a house
        const float half = cam().mainCam->halfWidth();
        const bool narrow = right - left <= 2 * half;
        auto check = [&](const char* when) {
            float x = cam().mainCam->object().position().x;
            if (narrow) {
                EXPECT_NEAR(x, (left + right) / 2, 1e-3) << size.x << "x" << size.y << " " << when;
            } else {
                EXPECT_GE(x - half, left - 1e-3) << size.x << "x" << size.y << " " << when;
                EXPECT_LE(x + half, right + 1e-3) << size.x << "x" << size.y << " " << when;
            }
        };
        check("on arrival");
        for (float at : {-11.0f, -2.0f, 7.0f})
            for (float facing : {1.0f, -1.0f}) {
                placePlayer(at);
                player().setLocalScale({facing, 1, 1});
                frames(90);
                check(at < -5 ? "by the left wall" : at > 5 ? "by the right wall" : "in the middle");
            }
    }
    eng::setScreenSize({1280, 720});
}

}  // namespace

namespace {

// The travel scene with a small map (one box per area, three dots each, A1 linked to B1 and C1) and
// the three guidance marks.
json sceneWithMap() {
    json doc = travelScene();
    auto box = [](const std::string& name, float x, json near) {
        json dots = json::array();
        for (int i = 0; i < 3; ++i) dots.push_back({{"name", "Dot" + std::to_string(i)}, {"position", {-0.3 + 0.3 * i, 0}}});
        return json{{"name", name},
                    {"position", {x, 50}},
                    {"components", {{{"type", "Qel_NeighborManager"}, {"Neighbor", near}}}},
                    {"children", {{{"name", "Dots"}, {"children", dots}}}}};
    };
    json map = {{"name", "Map"},
                {"components",
                 {{{"type", "Qel_PathManager"},
                   {"ContainerBox", {"Map/A1", "Map/B1", "Map/C1"}},
                   {"Player", "Map/PlayerPoint"},
                   {"Target", "Map/Target"},
                   {"DorCurrentPath", "Map/Route"}}}},
                {"children",
                 {box("A1", 0, {"Map/B1", "Map/C1"}), box("B1", 2, {"Map/A1"}), box("C1", -2, {"Map/A1"}),
                  {{"name", "PlayerPoint"}, {"position", {0, 50}}},
                  {{"name", "Target"}, {"active", false}},
                  {{"name", "Route"}}}}};
    doc["objects"].push_back(map);
    doc["objects"].push_back({{"name", "Arrows"},
                              {"children",
                               {{{"name", "Left"}, {"active", false}},
                                {{"name", "Right"}, {"active", false}},
                                {{"name", "Mark"}, {"active", false}, {"position", {0, 3}}}}}});
    for (auto& o : doc["objects"])
        if (o["name"] == "GameManager") o["components"][0]["ArrowsPath"] = {"Arrows/Left", "Arrows/Right", "Arrows/Mark"};
    return doc;
}

class GuidanceArrowTest : public TravelTest {};

// The marks point to the exit that leads along the route: an arrow while it is off screen, a mark
// over it while it is in view.
TEST_F(GuidanceArrowTest, MarksPointToTheExitAlongTheRoute) {
    struct Case {
        const char* target;
        float camX;
        bool left, right, mark;
    };
    const Case cases[] = {
        {"B1", 0, false, true, false},   // B1's exit at x = 20, right of the view
        {"C1", 0, true, false, false},   // C1's exit at x = -20, left of it
        {"B1", 15, false, false, true},  // the exit in view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.camX));
        G::TutorialStage = 1;
        load(sceneWithMap(), "Game");
        frames(1);
        G::TutorialStage = 3;
        cam().setEnabled(false);
        auto rig = cam().object().position();
        cam().object().setPosition({c.camX, rig.y, rig.z});
        frames(1);
        EXPECT_FALSE(shown("Arrows/Left") || shown("Arrows/Right") || shown("Arrows/Mark"));  // no target yet
        auto* finder = scene().find("Map")->getComponent<Qel_PathManager>();
        auto dot = scene().find(std::string("Map/") + c.target)->child(0)->child(1)->position();
        finder->TargetVectorPos({dot.x, dot.y});
        ASSERT_EQ(finder->CurBox.size(), 2u);
        frames(1);
        EXPECT_EQ(shown("Arrows/Left"), c.left);
        EXPECT_EQ(shown("Arrows/Right"), c.right);
        EXPECT_EQ(shown("Arrows/Mark"), c.mark);
        if (c.mark) {
            EXPECT_FLOAT_EQ(scene().find("Arrows/Mark")->position().x, 20);
            EXPECT_FLOAT_EQ(scene().find("Arrows/Mark")->position().y, 3);
        }
    }
}

}  // namespace

namespace {

// The travel scene with the real fighter on a floor and the tutorial's message box.
json guidedScene() {
    json doc = travelScene();
    doc["objects"][0] = {{"name", "Player"}, {"template", "Player"}, {"position", {0, 0.05}}};
    doc["objects"].push_back({{"name", "Floor"},
                              {"tag", "Floor"},
                              {"layer", 6},
                              {"position", {0, -1.5}},
                              {"components", {{{"type", "BoxCollider2D"}, {"size", {80, 1}}, {"offset", {0, -0.5}}}}}});
    doc["objects"].push_back(
        {{"name", "Tutorial"},
         {"components", {{{"type", "Qel_TutorialManager"}, {"TutorialText", "Tutorial/Box/Text"}, {"TutorialObj", "Tutorial/Box"}}}},
         {"children",
          {{{"name", "Box"}, {"active", false}, {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}}}}});
    return doc;
}

class GuidedPassageTest : public TravelTest {
protected:
    Qel_GameManager& loadGuided() {
        G::TutorialStage = 0;
        load(guidedScene(), "Game");
        frames(70);  // the welcome message pauses the match; close it
        gm().tManager->CloseTutorial();
        eng::engine().setTimeScale(1);
        gm().tManager->step = 3;
        return gm();
    }
};

// In the guided match the passage offers its button only at step 3, once the player holds a weapon
// and a med kit; pressing it sends the player on with the next lesson.
TEST_F(GuidedPassageTest, ThePassageWaitsForAWeaponAndAKit) {
    auto& m = loadGuided();
    auto& pc = *player().getComponent<Qel_PlayerController>();
    placePlayer(5);
    frames(5);
    EXPECT_FALSE(shown("UI/TravelGroup/Travel"));  // empty hands
    pc.CurrentWeapon = scene().find("Levels/A1/Content");
    frames(5);
    EXPECT_FALSE(shown("UI/TravelGroup/Travel"));  // a weapon but no kit
    pc.KitCount = 1;
    frames(5);
    ASSERT_TRUE(shown("UI/TravelGroup/Travel"));
    m.TravelButtonDown();
    EXPECT_EQ(m.tManager->step, 4);
    frames(70);
    EXPECT_EQ(m.currentNameLevel, "A2");
    EXPECT_EQ(m.tManager->TutorialText->text, "Kill him before he kills you.");
}

}  // namespace
