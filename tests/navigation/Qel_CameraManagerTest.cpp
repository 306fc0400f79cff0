#include "match/Qel_GameManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Screen.h"
#include "tests/match/MatchScene.h"
#include "tests/profile/ProfileFixture.h"
#include "navigation/Qel_CameraManager.h"

namespace {

using profile_test::ProfileFixture;

// Area A1 of the test scene runs from x = -20 (left exit) to x = 20 (right exit).
class CameraManagerTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        eng::setScreenSize({1280, 720});
        Qel_GlobalData::TutorialStage = 1;  // the scene's own area, and no tutorial message
        load(match_test::matchScene(30, {true, false, false, false}), "Game");
        frames(1);
        cam = scene().find("CameraRig")->getComponent<Qel_CameraManager>();
        player = scene().find("Player");
    }
    float half() const { return cam->mainCam->halfWidth(); }

    Qel_CameraManager* cam = nullptr;
    eng::Object* player = nullptr;
};

TEST_F(CameraManagerTest, BordersAreTheAreasEdgeExitsLeftFirst) {
    ASSERT_TRUE(cam->borders[0] && cam->borders[1]);
    EXPECT_EQ(cam->borders[0]->position().x, -20);
    EXPECT_EQ(cam->borders[1]->position().x, 20);
    EXPECT_EQ(cam->player.get(), player);
    ASSERT_TRUE(cam->mainCam);
    EXPECT_NEAR(half(), 5 * 16.f / 9.f, 1e-4);
}

TEST_F(CameraManagerTest, TargetFollowsTheFirstRuleThatApplies) {
    struct Row {
        float x, y, facing;
        const char* expect;  // "left", "right" or "lead"
    };
    const Row rows[] = {
        {-15, 0, -1, "left"},   // within 6 of the left end, facing away
        {-14, 0, 1, "left"},    // exactly 6
        {15, 0, 1, "right"},    // within 6 of the right end, facing away
        {-10, 0, 1, "left"},    // 10 from the left end, facing it
        {-10, 0, -1, "lead"},   // ... facing away
        {-8.15f, 0, 1, "left"}, // 11.85 from the left end
        {10, 0, -1, "right"},   // 10 from the right end, facing it
        {10, 0, 1, "lead"},
        {0, 0, 1, "lead"},
        {0, 0, -1, "lead"},
        {-15, 12, 1, "lead"},   // the distance is measured in the plane: high above the end
        {0, 0, 0.5f, "lead"},   // any other scale leads to the right
    };
    for (const auto& r : rows) {
        player->setPosition({r.x, r.y, 0});
        player->setLocalScale({r.facing, 1, 1});
        float target = 0;
        ASSERT_TRUE(cam->TargetX(target));
        float expect = std::string(r.expect) == "left" ? -20 + half()
                       : std::string(r.expect) == "right" ? 20 - half()
                       : r.facing == 1 ? r.x - 3 : r.x + 3;
        EXPECT_NEAR(target, expect, 1e-4) << r.x << "," << r.y << " facing " << r.facing;
    }
}

TEST_F(CameraManagerTest, GlidesAFifthOfTheWayPerSecondShare) {
    player->setPosition({0, 0, 0});
    player->setLocalScale({-1, 1, 1});  // target 3
    scene().find("CameraRig")->setPosition({0, 0, 0});
    frames(1);
    EXPECT_NEAR(scene().find("CameraRig")->position().x, 3 * (5.f / 60), 1e-4);
    frames(300);
    EXPECT_NEAR(scene().find("CameraRig")->position().x, 3, 1e-3);
}

TEST_F(CameraManagerTest, StaysWithoutBorders) {
    cam->borders[1] = nullptr;
    scene().find("CameraRig")->setPosition({1, 2, -10});
    player->setPosition({10, 0, 0});
    frames(30);
    EXPECT_EQ(scene().find("CameraRig")->position().x, 1);
}

TEST_F(CameraManagerTest, MoreThanTwoCountingChildrenGiveFirstAndLast) {
    auto* area = scene().find("Levels/A1");
    auto& extra = scene().createObject("Passage", area);
    extra.setPosition({30, 0, 0});
    extra.addComponent<eng::BoxCollider2D>().offset = {1, 0};
    auto& none = scene().createObject("Door", area);
    none.addComponent<eng::BoxCollider2D>();  // offset x 0: not an end
    cam->borders = {};
    auto* gm = scene().find("GameManager")->getComponent<Qel_GameManager>();
    gm->NewBorders();
    EXPECT_EQ(cam->borders[0]->position().x, -20);
    EXPECT_EQ(cam->borders[1].get(), &extra);
}

}  // namespace
