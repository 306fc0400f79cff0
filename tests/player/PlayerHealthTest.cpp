/*
 * Checks how the player loses and regains health: damage, armour, the tutorial's protection,
 * healing with a kit, and death. The tests call Damage and HealthButton directly between frames,
 * then run frames for whatever the player settles over time, such as the heal's timer or the
 * ragdoll's fall. Qel_GlobalData is shared static state that changes the outcome, so tests set the
 * level or tutorial stage they depend on.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using PlayerHealthTest = player::test::PlayerScene;

// Below level 5 a hit costs a fifth, in whole points: 12 / 5 = 2.4 costs 2, 5 / 5 costs 1 and 2 /
// 5 = 0.4 costs nothing. From level 5 the full 12 is taken.
TEST_F(PlayerHealthTest, NewPlayersTakeAFifth) {
    auto& pc = load();
    frames(2);
    Qel_GlobalData::LevelPlayer = 4;
    pc.Damage(12, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 98);
    pc.Damage(5, 0, {0, 0});  // the zone's tick
    EXPECT_FLOAT_EQ(pc.Health, 97);
    pc.Damage(2, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 97);
    Qel_GlobalData::LevelPlayer = 5;
    pc.Damage(12, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 85);
}

// Any armour left absorbs the entire hit: 20 - 50 leaves -30 until the next frame sets it to 0,
// and the excess never reaches health.
TEST_F(PlayerHealthTest, ArmourTakesTheWholeHit) {
    auto& pc = load();
    frames(2);
    pc.Armor = 20;
    pc.Damage(50, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 100);
    EXPECT_FLOAT_EQ(pc.Armor, -30);
    frames(1);
    EXPECT_FLOAT_EQ(pc.Armor, 0);
    pc.Damage(50, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 50);
}

// One hit may still carry health past thirty: 100 - 75 = 25. From there the next 75 takes nothing,
// so the player survives.
TEST_F(PlayerHealthTest, TutorialKeepsHealthFromDroppingBelowThirty) {
    auto& pc = load();
    frames(2);
    Qel_GlobalData::TutorialStage = 0;
    pc.Damage(75, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 25);
    pc.Damage(75, 1, {0, 0});
    EXPECT_FLOAT_EQ(pc.Health, 25);
    EXPECT_FALSE(pc.isDead);
}

// At 60 frames a second the heal needs 330 frames. After 300 health is still 40, and by 340 it has
// jumped to 100, so nothing is restored gradually.
TEST_F(PlayerHealthTest, HealTakesFiveAndAHalfSecondsStandingStill) {
    auto& pc = load();
    frames(60);
    pc.KitCount = 2;
    pc.Health = 40;
    pc.HealthButton();
    EXPECT_TRUE(pc.isHealth);
    EXPECT_EQ(Qel_GlobalData::MissionValue[3], 1);
    frames(5 * 60);
    EXPECT_FLOAT_EQ(pc.Health, 40);
    frames(40);
    EXPECT_FLOAT_EQ(pc.Health, 100);
    EXPECT_EQ(pc.KitCount, 1);
    EXPECT_FALSE(pc.isHealth);
}

TEST_F(PlayerHealthTest, MovingCancelsTheHealAndKeepsTheKit) {
    auto& pc = load();
    frames(60);
    pc.KitCount = 1;
    pc.Health = 40;
    pc.HealthButton();
    frames(30);
    pc.isMobileInput = true;
    pc.InputMobileVectorMove = {1, 0};
    frames(3);
    EXPECT_FALSE(pc.isHealth);
    EXPECT_FLOAT_EQ(pc.timerHealth, 0);
    EXPECT_EQ(pc.KitCount, 1);
    pc.isMobileInput = false;
    frames(120);
    pc.HealthButton();  // restarts and counts again
    EXPECT_TRUE(pc.isHealth);
    EXPECT_EQ(Qel_GlobalData::MissionValue[3], 2);
}

// A heal whose time has run out finishes on the next frame; a press of the heal button in between
// (a finger still on it) must not start it over and throw the five and a half seconds away.
TEST_F(PlayerHealthTest, PressAsTheHealEndsDoesNotStartItOver) {
    auto& pc = load();
    frames(60);
    pc.KitCount = 2;
    pc.Health = 40;
    pc.HealthButton();
    // Steps one frame at a time to stop exactly between the timer running out and the heal
    // finishing. The limit of seven seconds keeps a stuck timer from hanging the test.
    for (int i = 0; i < 7 * 60 && pc.timerHealth > 0; ++i) frames(1);
    ASSERT_TRUE(pc.isHealth) << "the time ran out, the heal has not finished yet";
    pc.HealthButton();
    frames(1);
    EXPECT_FLOAT_EQ(pc.Health, 100);
    EXPECT_EQ(pc.KitCount, 1);
    EXPECT_FALSE(pc.isHealth);
}

TEST_F(PlayerHealthTest, FullHealthPressDoesNothing) {
    auto& pc = load();
    frames(2);
    pc.KitCount = 1;
    eng::log().clear();
    pc.HealthButton();
    EXPECT_FALSE(pc.isHealth);
    EXPECT_EQ(Qel_GlobalData::MissionValue[3], 0);
    EXPECT_TRUE(eng::log().lines().empty());
}

TEST_F(PlayerHealthTest, DeathRunsOnceAndThrowsTheRagdoll) {
    auto& pc = load();
    frames(30);
    pc.Damage(150, -1, {0, 0});
    EXPECT_TRUE(pc.isDead);
    EXPECT_FALSE(pc.Body->activeSelf());
    EXPECT_TRUE(pc.PhisicsBody->activeSelf());
    EXPECT_FALSE(pc.enabled());
    EXPECT_FALSE(pc.CanvasTransform->activeSelf());
    frames(5);
    auto* torso = pc.PhisicsBody->find("Torso")->getComponent<eng::Rigidbody2D>();
    EXPECT_GT(torso->velocity().y, 1.f);
    EXPECT_LT(torso->velocity().x, 0.f);
    pc.Damage(150, 1, {0, 0});  // a second killing hit: nothing more happens
    frames(200);
    EXPECT_EQ(torso->bodyType, eng::BodyType::Static) << "settled after 2.5 s";
    for (const char* leg : {"LegL", "LegR"}) {
        // Wraps the angle into -180 to 180 so that a leg at 350 degrees is judged as -10.
        float r = std::remainder(pc.PhisicsBody->find(leg)->rotation(), 360.f);
        EXPECT_LE(std::fabs(r), 90.f);
    }
}

}  // namespace
