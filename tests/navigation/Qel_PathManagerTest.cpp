#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "navigation/Qel_NeighborManager.h"
#include "navigation/Qel_PathManager.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using nlohmann::json;

const std::string kCols = "ABCD";
const std::string kRows = "1234";
constexpr float kSpacing = 1.7f;  // map units between neighbouring boxes
constexpr int kDots = 5;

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

// A map of the 4 x 4 island: boxes named like the areas, A1 top left, each with a row of dots and
// the grid's neighbours; the player's point, the target mark and the route's parent.
json mapScene() {
    json boxes = json::array();
    json refs = json::array();
    for (char r : kRows)
        for (char c : kCols) {
            std::string name{c, r};
            json dots = json::array();
            for (int i = 0; i < kDots; ++i)
                dots.push_back({{"name", "Dot" + std::to_string(i)}, {"position", {-0.6 + 0.3 * i, 0}}});
            json near = json::array();
            for (auto& n : gridNeighbours(name)) near.push_back("Map/" + n);
            boxes.push_back({{"name", name},
                             {"position", {(c - 'A') * kSpacing, -(r - '1') * kSpacing}},
                             {"components", {{{"type", "Qel_NeighborManager"}, {"Neighbor", near}}}},
                             {"children", {{{"name", "Dots"}, {"children", dots}}}}});
            refs.push_back("Map/" + name);
        }
    boxes.push_back({{"name", "PlayerPoint"}});
    boxes.push_back({{"name", "Target"}, {"active", false}});
    boxes.push_back({{"name", "Route"}, {"components", {{{"type", "LineRenderer"}}}}});
    json finder = {{"type", "Qel_PathManager"}, {"ContainerBox", refs}, {"Line", "Map/Route"},
                   {"Player", "Map/PlayerPoint"}, {"Target", "Map/Target"}, {"DorCurrentPath", "Map/Route"}};
    return {{"objects", {{{"name", "Map"}, {"components", {finder}}, {"children", boxes}}}}};
}

class PathManagerTest : public profile_test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Qel_GlobalData::TutorialStage = 3;
        load(mapScene(), "Game");
        frames(1);
    }
    Qel_PathManager& finder() { return *scene().find("Map")->getComponent<Qel_PathManager>(); }
    eng::Object& box(const std::string& n) { return *scene().find("Map/" + n); }
    eng::Vec2 at(const std::string& n, int dot = 2) {
        eng::Vec3 p = box(n).child(0)->child(dot)->position();
        return {p.x, p.y};
    }
    void standAt(const std::string& n, int dot = 2) {
        eng::Vec2 p = at(n, dot);
        scene().find("Map/PlayerPoint")->setPosition({p.x, p.y, 0});
    }
    std::vector<std::string> route() {
        std::vector<std::string> out;
        for (auto& b : finder().CurBox) out.push_back(b->name());
        return out;
    }
    // Cuts an area out of the graph the way the closing zone does.
    void close(const std::string& n) {
        for (auto& ref : finder().ContainerBox) {
            auto& list = ref->getComponent<Qel_NeighborManager>()->Neighbor;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& b) { return b->name() == n; }), list.end());
        }
    }
};

TEST_F(PathManagerTest, EachBoxTakesItsRowOfDots) {
    auto& n = *box("C2").getComponent<Qel_NeighborManager>();
    ASSERT_EQ(n.allDot.size(), static_cast<size_t>(kDots));
    EXPECT_EQ(n.allDot[0]->name(), "Dot0");
    EXPECT_EQ(n.allDot[4]->name(), "Dot4");
}

// Routes on the open grid are as short as the grid allows and step from neighbour to neighbour.
TEST_F(PathManagerTest, RoutesOnTheGridAreShortest) {
    struct Case {
        const char* from;
        const char* to;
        size_t boxes;
    };
    const Case cases[] = {{"A1", "D4", 7}, {"D4", "A1", 7}, {"B2", "B3", 2}, {"A4", "D1", 7}, {"C1", "A3", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        standAt(c.from);
        finder().TargetVectorPos(at(c.to));
        auto r = route();
        ASSERT_EQ(r.size(), c.boxes);
        EXPECT_EQ(r.front(), c.from);
        EXPECT_EQ(r.back(), c.to);
        for (size_t i = 1; i < r.size(); ++i) {
            auto near = gridNeighbours(r[i - 1]);
            EXPECT_NE(std::find(near.begin(), near.end(), r[i]), near.end()) << r[i - 1] << " to " << r[i];
        }
        EXPECT_TRUE(scene().find("Map/Target")->activeSelf());
        EXPECT_TRUE(logged(std::string("Path complite | ") + c.to));
    }
}

// A target in the player's own area: the route runs along the row from the player's dot to the target's.
TEST_F(PathManagerTest, ATargetInTheSameAreaFollowsItsRow) {
    standAt("B2", 0);
    finder().TargetVectorPos(at("B2", 3));
    EXPECT_EQ(route(), std::vector<std::string>{"B2"});
    std::vector<std::string> dots;
    for (auto& d : finder()._dotKeys) dots.push_back(d->name());
    // The start dot twice (the route's start, then its row), the dots walked, the end dot.
    EXPECT_EQ(dots, (std::vector<std::string>{"Dot0", "Dot0", "Dot1", "Dot2", "Dot3"}));
    // Drawn from the end back to the start, one copy per dot, one line point per copy.
    auto& f = finder();
    ASSERT_EQ(f._dotCurrentKeys.size(), dots.size());
    EXPECT_EQ(scene().find("Map/Route")->children().size(), dots.size());
    EXPECT_NEAR(f._dotCurrentKeys.front()->position().x, at("B2", 3).x, 1e-5);
    EXPECT_NEAR(f._dotCurrentKeys.back()->position().x, at("B2", 0).x, 1e-5);
    EXPECT_EQ(f.Line->positionCount(), static_cast<int>(dots.size()));
    EXPECT_TRUE(f.Line->enabled());
}

TEST_F(PathManagerTest, RoutesGoAroundClosedAreas) {
    for (auto* n : {"B1", "B2", "B3"}) close(n);
    standAt("A1");
    finder().TargetVectorPos(at("C1"));
    EXPECT_EQ(route(), (std::vector<std::string>{"A1", "A2", "A3", "A4", "B4", "C4", "C3", "C2", "C1"}));
}

// A route may start in a closed area: only the other boxes lose it from their lists.
TEST_F(PathManagerTest, ARouteMayStartInAClosedArea) {
    close("A1");
    standAt("A1");
    finder().TargetVectorPos(at("B2"));
    EXPECT_EQ(route().size(), 3u);
    EXPECT_EQ(route().front(), "A1");
}

TEST_F(PathManagerTest, NoRouteWhenTheTargetIsCutOff) {
    struct Case {
        std::vector<std::string> closed;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {{"C4", "D3"}, "A1", "D4"},  // the target's own neighbours are gone
        {{"A2", "B1"}, "B3", "A1"},  // the target sits in a closed corner of its own
    };
    for (const auto& c : cases) {
        load(mapScene(), "Game");
        frames(1);
        for (auto& n : c.closed) close(n);
        standAt(c.from);
        finder().TargetVectorPos(at(c.to));
        EXPECT_TRUE(route().empty()) << c.to;
        // The start and end dots are still drawn.
        EXPECT_EQ(finder()._dotKeys.size(), 2u);
    }
}

TEST_F(PathManagerTest, AStartBoxWithoutNeighboursHasNoRoute) {
    box("A1").getComponent<Qel_NeighborManager>()->Neighbor.clear();
    standAt("A1");
    finder().TargetVectorPos(at("A2"));
    EXPECT_TRUE(route().empty());
}

TEST_F(PathManagerTest, ClearingRemovesTheDrawnRoute) {
    standAt("A1");
    finder().TargetVectorPos(at("C3"));
    ASSERT_FALSE(route().empty());
    finder().AllClear();
    frames(1);
    EXPECT_TRUE(route().empty());
    EXPECT_TRUE(finder()._dotKeys.empty());
    EXPECT_TRUE(finder()._dotCurrentKeys.empty());
    EXPECT_TRUE(scene().find("Map/Route")->children().empty());
}

// A new target replaces the old route entirely.
TEST_F(PathManagerTest, ANewTargetReplacesTheRoute) {
    standAt("A1");
    finder().TargetVectorPos(at("D4"));
    frames(1);
    finder().TargetVectorPos(at("B1"));
    frames(1);
    EXPECT_EQ(route(), (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(scene().find("Map/Route")->children().size(), finder()._dotKeys.size());
}

}  // namespace
