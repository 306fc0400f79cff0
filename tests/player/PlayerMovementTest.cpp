/*
 * Drives the real fighter template on a flat floor and checks how it stands, walks, crouches,
 * jumps and dies. The tests call load(), let frames pass so that the body settles, then write the
 * controller's input fields or call its methods and step again before reading velocity, facing and
 * flags. A frame is a sixtieth of a second, so frames(30) is half a second. Input fields keep
 * their value between frames, which is how a held stick is imitated.
 */
#include <gtest/gtest.h>

#include "player/Qel_VirtualJoystick.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using PlayerMovementTest = player::test::PlayerScene;

TEST_F(PlayerMovementTest, StandsOnTheFloor) {
    auto& pc = load();
    frames(60);
    EXPECT_TRUE(pc.isGround);
    EXPECT_FALSE(pc.MainCollider->isTrigger);
    // The floor's top lies at -1.5 - 0.5 + 0.5 = -1.5, and the standing collider reaches down to
    // -0.12 - 2.76 / 2 = -1.5, so the figure rests with its origin near 0.
    EXPECT_NEAR(pc.object().position().y, 0.0f, 0.1f);
}

TEST_F(PlayerMovementTest, WalksAtFullSpeedAndFacesTheWay) {
    auto& pc = load();
    frames(30);
    pc.isMobileInput = true;
    pc.InputMobileVectorMove = {1, 0};
    frames(30);
    EXPECT_NEAR(pc.rBody->velocity().x, 4.5f, 0.01f);
    EXPECT_EQ(pc.object().localScale().x, -1.f);  // facing right
}

TEST_F(PlayerMovementTest, AimingAgainstTheWalkWalksBackSlowly) {
    auto& pc = load();
    frames(30);
    pc.isMobileInput = true;
    pc.InputMobileVectorMove = {1, 0};
    pc.isAttackMobile = true;
    pc.InputMobileVectorAttack = {-1, 0};
    frames(20);
    EXPECT_EQ(pc.object().localScale().x, 1.f);  // faces left, where it aims
    EXPECT_TRUE(pc.isWalkBack);
    EXPECT_FLOAT_EQ(pc.MaxMoveSpeed, 2.f);
    // The speed stays positive while the figure faces left: aiming decides the facing, the move
    // stick decides the direction, and the lower limit of 2 replaces 4.5.
    EXPECT_NEAR(pc.rBody->velocity().x, 2.f, 0.01f);
    EXPECT_TRUE(pc.anim->getBool("isBack"));
    // Letting go of the attack stick turns the figure to its walk and gives full speed back.
    pc.isAttackMobile = false;
    frames(3);
    EXPECT_EQ(pc.object().localScale().x, -1.f);
    EXPECT_FALSE(pc.isWalkBack);
    EXPECT_NEAR(pc.rBody->velocity().x, 4.5f, 0.01f);
}

TEST_F(PlayerMovementTest, CrouchOnlyWhenSlowAndStandUpWhenRunning) {
    auto& pc = load();
    frames(30);
    pc.SitButton();
    frames(1);
    EXPECT_TRUE(pc.isSit);
    EXPECT_FLOAT_EQ(pc.MainCollider->size.y, 1.77f);
    // Size and offset change together to keep the feet near the floor: -0.59 - 1.77 / 2 = -1.475,
    // against -1.5 when standing.
    EXPECT_FLOAT_EQ(pc.MainCollider->offset.y, -0.59f);
    pc.isMobileInput = true;
    pc.InputMobileVectorMove = {-1, 0};
    frames(10);
    EXPECT_FALSE(pc.isSit);
    EXPECT_FLOAT_EQ(pc.MainCollider->size.y, 2.76f);
    EXPECT_FLOAT_EQ(pc.MainCollider->offset.y, -0.12f);
    pc.SitButton();  // too fast now
    frames(1);
    EXPECT_FALSE(pc.isSit);
}

TEST_F(PlayerMovementTest, JumpsOnlyFromTheGroundAndPassesUpThroughFloors) {
    auto& pc = load();
    frames(30);
    pc.Jump();
    frames(6);
    EXPECT_FALSE(pc.isGround);
    EXPECT_TRUE(pc.MainCollider->isTrigger);
    const float vy = pc.rBody->velocity().y;
    EXPECT_GT(vy, 0.f);
    // Gravity alone lowers the speed from here on, so a reading below vy shows that the second
    // jump added nothing.
    pc.Jump();  // in the air: nothing
    frames(3);
    EXPECT_LT(pc.rBody->velocity().y, vy);
    frames(120);
    EXPECT_TRUE(pc.isGround);
}

TEST_F(PlayerMovementTest, JumpCancelsAReload) {
    auto& pc = load({item("Pistol", "Pistol", 0.3f)});
    frames(30);
    ASSERT_TRUE(pc.CurrentWeapon);
    pc.wManager->AmmoCaseCount = 2;
    pc.ReloadWeapon();
    ASSERT_TRUE(pc.wManager->isReload);
    pc.Jump();
    // No frame passes after Jump(), so the reload must be dropped inside the call itself.
    EXPECT_FALSE(pc.wManager->isReload);
}

TEST_F(PlayerMovementTest, StickHeldThroughItsOwnHandlers) {
    auto& pc = load();
    frames(2);
    // No screen controls in this scene: drive a stick object made here.
    auto& s = scene();
    auto& o = s.createObject("Stick");
    auto& stick = o.addComponent<Qel_VirtualJoystick>();
    stick.pController = &pc;
    stick.isRightJoystick = true;
    stick.Press(0.375f, 0.125f);  // x = 0.5 exactly
    EXPECT_TRUE(pc.isAttackMobile);
    EXPECT_EQ(pc.InputMobileVectorAttack.x, 0.f);
    // x = 2 * 0.5 - 0.25 = 0.75, which rounds to 1, while the 0.5 of the press above rounded to
    // the even 0.
    stick.Hold(0.5f, 0.125f);
    EXPECT_EQ(pc.InputMobileVectorAttack.x, 1.f);
    stick.Release();
    EXPECT_FALSE(pc.isAttackMobile);
    EXPECT_EQ(pc.InputMobileVectorAttack.x, 1.f);  // the last output stays, ignored while released
}

TEST_F(PlayerMovementTest, DeadFighterNeitherMovesNorTurnsNorFires) {
    auto& pc = load();
    frames(30);
    const float sx = pc.object().localScale().x;
    pc.Health = 1;
    pc.Damage(50, 1, {0, 0});
    frames(1);
    pc.isMobileInput = pc.isAttackMobile = true;
    pc.InputMobileVectorMove = {1, 0};
    pc.InputMobileVectorAttack = {-sx, 0};
    frames(10);
    EXPECT_FLOAT_EQ(pc.rBody->velocity().x, 0.f);
    EXPECT_EQ(pc.object().localScale().x, sx);
    EXPECT_FALSE(pc.enabled());
}

}  // namespace
