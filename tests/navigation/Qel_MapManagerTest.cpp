#include <cmath>
#include <string>
#include <vector>

#include "match/Qel_GameManager.h"
#include "navigation/Qel_MapManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/ui/Image.h"
#include "platform/core/Scene.h"
#include "tests/match/MatchScene.h"
#include "tests/profile/ProfileFixture.h"
#include "navigation/Qel_CameraManager.h"

namespace {

using nlohmann::json;
using G = Qel_GlobalData;

constexpr int kDots = 5;  // A1 runs from -20 to 20: one dot for every 8 units
const char* kMap = "Navigator/MiniMap/Window/Map";

std::string mapPath(const std::string& child) { return std::string(kMap) + "/" + child; }

// A map box with its row of dots; boxes stand in a row, A1 on the left, each linked to the next.
json mapBox(const std::string& name, float x, std::vector<std::string> near) {
    json dots = json::array();
    for (int i = 0; i < kDots; ++i) dots.push_back({{"name", "Dot" + std::to_string(i)}, {"position", {-0.4 + 0.2 * i, 0}}});
    json refs = json::array();
    for (auto& n : near) refs.push_back(mapPath(n));
    return {{"name", name},
            {"position", {x, 0}},
            {"components", {{{"type", "Qel_NeighborManager"}, {"Neighbor", refs}}}},
            {"children", {{{"name", "Dots"}, {"children", dots}}}}};
}

json image(const std::string& name, bool active = true) {
    return {{"name", name}, {"active", active}, {"components", {{{"type", "Image"}}}}};
}

// The small battle scene of the match tests (A1 active, exits at -20 and 20) with a navigator: the
// mini map's frame, its masked window and the map content, the compass and the grey fade panel.
json navigatorScene() {
    json doc = match_test::matchScene(30, {true, false, false, false});
    for (auto& o : doc["objects"])
        if (o["name"] == "CameraRig") o["children"][0]["tag"] = "MainCamera";
    json content = {{"name", "Map"},
                    {"scale", {0.7, 0.7, 1}},
                    {"children",
                     {mapBox("A1", -3, {"B2"}), mapBox("B2", -1, {"A1", "C3"}), mapBox("C3", 1, {"B2", "D4"}),
                      mapBox("D4", 3, {"C3"}),
                      {{"name", "Route"}, {"components", {{{"type", "LineRenderer"}}}}},
                      {{"name", "PlayerPoint"}},
                      {{"name", "Target"}, {"active", false}},
                      image("TargetIcon", false), image("PlayerIcon")}}};
    json window = {{"name", "Window"}, {"components", {{{"type", "Mask"}}}}, {"children", {content}}};
    json compass = {{"name", "Compas"},
                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {100, 10}}}}},
                    {"children", {{{"name", "Mark"}, {"position", {0, 3}}}}}};
    json finder = {{"type", "Qel_PathManager"},
                   {"ContainerBox", {mapPath("A1"), mapPath("B2"), mapPath("C3"), mapPath("D4")}},
                   {"Line", mapPath("Route")},
                   {"Player", mapPath("PlayerPoint")},
                   {"Target", mapPath("Target")},
                   {"DorCurrentPath", mapPath("Route")}};
    json map = {{"type", "Qel_MapManager"},
                {"Map", kMap},
                {"playerPoint", mapPath("PlayerPoint")},
                {"Player", "Player"},
                {"GrayPanel", "GrayPanel"},
                {"materialFromLine", {{{"color", "#ff0000ff"}, {"width", 4}}, {{"color", "#00ff00ff"}, {"width", 9}}}},
                {"Line", mapPath("Route")},
                {"ImagePlayer", mapPath("PlayerIcon")},
                {"ImageTarget", mapPath("TargetIcon")},
                {"SpriteDeadPlayer", "icon_skull"},
                {"MaskComponent", "Navigator/MiniMap/Window"},
                {"Compas", "Navigator/MiniMap/Compas"}};
    doc["objects"].push_back({{"name", "Navigator"},
                              {"components", {finder, map}},
                              {"children", {{{"name", "MiniMap"}, {"children", {window, compass}}}}}});
    doc["objects"].push_back({{"name", "GrayPanel"}, {"components", {{{"type", "Animator"}, {"controller", "fade"}}}}});
    return doc;
}

class MapManagerTest : public profile_test::ProfileFixture {
protected:
    // Loaded in tutorial stage 1, so the scene's own area is the start; then the stage asked for.
    void SetUp() override {
        ProfileFixture::SetUp();
        G::TutorialStage = 1;
        load(navigatorScene(), "Game");
        frames(1);
        G::TutorialStage = 3;
        content_ = scene().find(kMap);
    }
    Qel_MapManager& map() { return *scene().find("Navigator")->getComponent<Qel_MapManager>(); }
    Qel_PathManager& finder() { return *scene().find("Navigator")->getComponent<Qel_PathManager>(); }
    Qel_GameManager& gm() { return *scene().find("GameManager")->getComponent<Qel_GameManager>(); }
    eng::Object& obj(const std::string& path) { return *scene().find(path); }
    // An object of the map content, wherever the content hangs now.
    eng::Object& onMap(const std::string& name) { return *content_->find(name); }
    eng::Object& dot(const std::string& box, int i) { return *onMap(box).child(0)->child(static_cast<size_t>(i)); }
    void standAt(float x) { obj("Player").setPosition({x, 0, 0}); }
    // Walks there and lets the map follow for a frame.
    void walkTo(float x) {
        standAt(x);
        frames(1);
    }
    eng::Ref<eng::Object> content_;
    size_t drawn() { return finder()._dotCurrentKeys.size(); }
    int linePoints() { return finder().Line->positionCount(); }
    // A route from where the player stands to dot i of a box.
    void routeTo(const std::string& box, int i) { finder().TargetVectorPos(dot(box, i).position().xy()); }
};

TEST_F(MapManagerTest, TheMiniMapCentresOnTheArea) {
    struct Case {
        const char* area;
        float x, y;
    };
    const Case cases[] = {{"A1", 256, -256}, {"B2", 85, -85}, {"C3", -85, 85}, {"D4", -256, 256},
                          {"A4", 256, 256},  {"D1", -256, -256}, {"C2", -85, -85}};
    auto& m = map();
    EXPECT_EQ((*content_).localPosition(), eng::Vec3(256, -256, 0)) << "the match's start centres on A1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        m.RePosMap(c.area);
        EXPECT_EQ((*content_).localPosition(), eng::Vec3(c.x, c.y, 0));
        EXPECT_EQ(m.currentPosMap, eng::Vec2(c.x, c.y));
    }
    // A name that is no area leaves the map where it is; inside a house nothing happens at all.
    m.RePosMap("Q9");
    EXPECT_EQ((*content_).localPosition(), eng::Vec3(-85, -85, 0));
    gm().currentNameLevel = "house";
    m.RePosMap("A1");
    EXPECT_EQ(m.currentPosMap, eng::Vec2(-85, -85));
    EXPECT_FLOAT_EQ(m.generalDist, 40);
}

// The area's length is split evenly among the dots; the ends show on the first and last dot.
TEST_F(MapManagerTest, ThePlayersDotFollowsTheFightersX) {
    struct Case {
        float x;
        int dot;
    };
    const Case cases[] = {{-20.5f, 0}, {-20, 0}, {-12, 1}, {-4, 2}, {0, 2} /* 2.5: halves to even */,
                          {4, 3},   {12, 4},  {20, 4},  {31, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        walkTo(c.x);
        EXPECT_EQ(map().numberDot, c.dot);
        EXPECT_EQ(map().currentDotPos, dot("A1", c.dot).position().xy());
        // The compass bar (100 wide) marks the same place.
        EXPECT_FLOAT_EQ(obj("Navigator/MiniMap/Compas/Mark").localPosition().x, 20.0f * c.dot - 50);
        EXPECT_FLOAT_EQ(obj("Navigator/MiniMap/Compas/Mark").localPosition().y, 3);
    }
}

// The point glides to the dot without overshooting, the icon follows it, and inside a house the map
// stays as it was.
TEST_F(MapManagerTest, ThePointGlidesToTheDotAndHoldsInAHouse) {
    auto& point = onMap("PlayerPoint");
    EXPECT_EQ(point.position().xy(), dot("A1", 2).position().xy()) << "placed on the dot at the start";
    const float goal = dot("A1", 4).position().x;
    standAt(20);
    float last = point.position().x;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        float now = point.position().x;
        ASSERT_GE(now, last);
        ASSERT_LE(now, goal + 1e-5f);
        last = now;
    }
    EXPECT_NEAR(last, goal, 0.2f * (goal - dot("A1", 2).position().x));
    // Heading right: the icon, drawn pointing up, has turned a quarter clockwise.
    EXPECT_NEAR(std::remainder(point.rotation() - 270.0f, 360.0f), 0, 2);
    EXPECT_EQ(onMap("PlayerIcon").position(), point.position());
    EXPECT_FLOAT_EQ(onMap("PlayerIcon").rotation(), point.rotation());

    gm().currentNameLevel = "house";
    const eng::Vec3 before = point.position();
    const float mark = obj("Navigator/MiniMap/Compas/Mark").localPosition().x;
    walkTo(-20);
    frames(10);
    EXPECT_EQ(point.position(), before);
    EXPECT_EQ(map().numberDot, 4);
    EXPECT_FLOAT_EQ(obj("Navigator/MiniMap/Compas/Mark").localPosition().x, mark);
}

// From A1's middle dot to B2: drawn from the end back to the player as B2's entry dot twice, A1's
// dots 4, 3 and the start dot twice.
TEST_F(MapManagerTest, WalkingTheRouteShortensItAndStrayingGrowsIt) {
    routeTo("B2", 0);
    ASSERT_EQ(drawn(), 6u);
    ASSERT_EQ(linePoints(), 6);

    walkTo(4);  // dot 3: it goes with the start dots behind it
    EXPECT_EQ(drawn(), 3u);
    EXPECT_EQ(linePoints(), 3);
    frames(1);
    EXPECT_EQ(onMap("Route").children().size(), 3u) << "the removed copies are destroyed";
    walkTo(12);  // dot 4
    EXPECT_EQ(drawn(), 2u);
    EXPECT_EQ(linePoints(), 2);

    walkTo(-4);  // dot 2 is off the route now: it joins the route's end again
    walkTo(-12);  // dot 1
    ASSERT_EQ(drawn(), 4u);
    ASSERT_EQ(linePoints(), 4);
    auto& f = finder();
    EXPECT_EQ(f._dotCurrentKeys.back()->position().xy(), dot("A1", 1).position().xy());
    EXPECT_EQ(f.Line->getPosition(3), f._dotCurrentKeys.back()->localPosition().xy());
    walkTo(-4);  // back on dot 2: it and dot 1 behind it go
    EXPECT_EQ(drawn(), 2u);
    EXPECT_EQ(linePoints(), 2);
    EXPECT_TRUE(f.Line->enabled());
}

// After the guided match a route is dropped as soon as the player is in the target's area; during
// it the route stays.
TEST_F(MapManagerTest, ARouteIntoThePlayersOwnAreaIsDroppedAfterTheGuidedMatch) {
    struct Case {
        int stage;
        bool kept;
    };
    for (const auto& c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.stage);
        G::TutorialStage = c.stage;
        routeTo("A1", 4);
        onMap("TargetIcon").setActive(true);
        frames(1);
        EXPECT_EQ(drawn() > 0, c.kept);
        EXPECT_EQ(finder().CurBox.empty(), !c.kept);
        EXPECT_EQ(finder().Line->enabled(), c.kept);
        EXPECT_EQ(onMap("TargetIcon").activeSelf(), c.kept);
    }
}

TEST_F(MapManagerTest, TheMapOpensFullAndClosesBackToTheMiniMap) {
    auto& m = map();
    auto& content = (*content_);
    auto& line = *finder().Line;
    EXPECT_EQ(line.width, 9) << "the mini map's look from the start";
    m.OpenMap();
    frames(5);
    EXPECT_FALSE(m.isOpenedMap) << "not before the grey panel has faded in";
    frames(20);
    EXPECT_TRUE(m.isOpenedMap);
    EXPECT_EQ(content.parent(), &obj("Navigator"));
    EXPECT_EQ(content.localPosition(), eng::Vec3(0, 0, 0));
    EXPECT_EQ(content.localScale(), eng::Vec3(1, 1, 0));
    EXPECT_FALSE(obj("Navigator/MiniMap").activeSelf());
    EXPECT_FALSE(m.MaskComponent->enabled());
    EXPECT_EQ(line.color, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(line.width, 4);

    m.RePosMap("C3");  // a travel while the full map is open: it takes the new centre when it closes
    EXPECT_EQ(content.localPosition(), eng::Vec3(0, 0, 0));
    m.CloseMap();
    frames(25);
    EXPECT_FALSE(m.isOpenedMap);
    EXPECT_EQ(content.parent(), &obj("Navigator/MiniMap/Window"));
    EXPECT_EQ(content.localPosition(), eng::Vec3(-85, 85, 0));
    EXPECT_EQ(content.localScale(), eng::Vec3(0.7f, 0.7f, 0));
    EXPECT_TRUE(obj("Navigator/MiniMap").activeSelf());
    EXPECT_TRUE(m.MaskComponent->enabled());
    EXPECT_EQ(line.color, eng::Color(0, 1, 0, 1));
}

// A tap on the map sets a target only while the full map is open: the route ends at the tapped
// box and the target icon shows on the target mark.
TEST_F(MapManagerTest, ATapOnTheOpenMapSetsTheTarget) {
    auto& cameraObj = obj("CameraRig");
    auto tapOn = [&](const std::string& box) {
        cameraObj.getComponent<Qel_CameraManager>()->setEnabled(false);
        eng::Vec3 at = dot(box, 3).position();
        cameraObj.setPosition({at.x, at.y, -10});  // the middle of the screen lies on the dot
        finder().CreateTarget();
    };
    tapOn("C3");
    EXPECT_TRUE(finder().CurBox.empty()) << "the mini map takes no targets";
    EXPECT_FALSE(onMap("TargetIcon").activeSelf());

    map().OpenMap();
    frames(20);
    ASSERT_TRUE(map().isOpenedMap);
    tapOn("C3");
    ASSERT_FALSE(finder().CurBox.empty());
    EXPECT_EQ(finder().CurBox.back()->name(), "C3");
    EXPECT_EQ(finder().CurBox.front()->name(), "A1");
    frames(1);
    auto& icon = onMap("TargetIcon");
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_TRUE(icon.getComponent<eng::Image>()->enabled());
    EXPECT_EQ(icon.position(), onMap("Target").position());
    EXPECT_EQ(icon.position().xy(), dot("C3", 3).position().xy());
}

// At the game over the icon turns into the red dead mark, the full map closes, the map's buttons do
// nothing and the point stops following the fighter.
TEST_F(MapManagerTest, TheMapStopsAtTheGameOver) {
    auto& m = map();
    m.OpenMap();
    frames(20);
    ASSERT_TRUE(m.isOpenedMap);
    onMap("PlayerPoint").setRotation(30);
    frames(1);
    gm().isPlayerDead = true;
    frames(1);
    EXPECT_FALSE(m.isOpenedMap);
    auto& icon = onMap("PlayerIcon");
    EXPECT_EQ(icon.getComponent<eng::Image>()->picture.name, "icon_skull");
    EXPECT_EQ(icon.getComponent<eng::Image>()->color, eng::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(icon.rotation(), 0);
    frames(20);
    EXPECT_EQ((*content_).parent(), &obj("Navigator/MiniMap/Window")) << "closed to the mini map";

    m.OpenMap();
    frames(20);
    EXPECT_FALSE(m.isOpenedMap);
    EXPECT_TRUE(obj("Navigator/MiniMap").activeSelf());
    const eng::Vec3 point = onMap("PlayerPoint").position();
    walkTo(20);
    frames(10);
    EXPECT_EQ(onMap("PlayerPoint").position(), point);
    EXPECT_EQ(m.numberDot, 2);
}

}  // namespace
