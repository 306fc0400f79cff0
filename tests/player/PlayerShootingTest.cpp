/*
 * Checks what an attack does in a running scene: a pistol shot, a shotgun blast, bare-handed
 * swings and the state of the reload button. A weapon is placed beside the fighter, who picks it
 * up during the first 20 frames; the attack stick is then held through the controller's fields.
 * Results are read from the projectiles under the scene root and from the controller's current
 * weapon manager.
 */
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "player/Qel_BulletManager.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using PlayerShootingTest = player::test::PlayerScene;

// Looks at the direct children of the scene root and skips inactive ones, so a projectile that has
// been switched off no longer counts. The pointers belong to the scene and should be read before
// more frames run.
std::vector<eng::Object*> shots(eng::Scene& s, const char* name) {
    std::vector<eng::Object*> out;
    for (auto& c : s.root().children())
        if (c->name() == name && c->activeSelf()) out.push_back(c.get());
    return out;
}

TEST_F(PlayerShootingTest, ShotFacingLeftFliesLeftAtThirty) {
    auto& pc = load({item("Pistol", "Pistol", 0.2f)});
    frames(20);
    ASSERT_EQ(pc.numberTypeWeapon, 1);
    pc.isAttackMobile = true;
    pc.InputMobileVectorAttack = {-1, 0};
    frames(3);  // the shooting clip raises its shot event 0.02 s in
    auto bullets = shots(scene(), "Bullet");
    ASSERT_EQ(bullets.size(), 1u);
    auto v = bullets[0]->getComponent<eng::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.length(), 30.f, 0.01f);
    // With a length of 30, an x below -29 leaves at most about 7.7 for y, so the shot may stray
    // some 15 degrees from level.
    EXPECT_LT(v.x, -29.f);
    EXPECT_TRUE(bullets[0]->getComponent<Qel_BulletManager>()->isPlayer);
    EXPECT_EQ(pc.wManager->AmmoCaseCount, 11);
    EXPECT_GT(pc.CurrentWeapon->child(0)->getComponent<eng::SpriteRenderer>()->color.a, 0.f) << "muzzle flash";
    frames(40);
    EXPECT_TRUE(shots(scene(), "Bullet").empty()) << "gone after 0.5 s";
    // The stick is still held here, 40 frames later, so an unchanged count shows that holding does
    // not fire again.
    EXPECT_EQ(pc.wManager->AmmoCaseCount, 11) << "one shot per pull";
}

TEST_F(PlayerShootingTest, ShotgunBlastFansFivePelletsTheWayTheFighterFaces) {
    auto& pc = load({item("Shotgun", "Shotgun", 0.2f)});
    frames(20);
    pc.isAttackMobile = true;
    pc.InputMobileVectorAttack = {1, 0};
    frames(5);
    auto pellets = shots(scene(), "Pellet");
    ASSERT_EQ(pellets.size(), 5u);
    int credited = 0;
    for (auto* p : pellets) {
        EXPECT_GT(p->getComponent<eng::Rigidbody2D>()->velocity().x, 29.f);
        credited += p->getComponent<Qel_BulletManager>()->isPlayer ? 1 : 0;
    }
    EXPECT_EQ(credited, 1) << "only the first pellet carries the player's credit";
}

TEST_F(PlayerShootingTest, BareFistsSwingEveryHalfSecondOnlyOnTheGround) {
    auto& pc = load();
    frames(30);
    pc.isAttackMobile = true;
    pc.InputMobileVectorAttack = {-1, 0};
    int swings = 0;
    float last = pc.timeHit;
    for (int i = 0; i < 60; ++i) {  // one second
        frames(1);
        // The cooldown runs down between swings, so a rise of more than 0.1 from one frame to the
        // next marks a new swing.
        if (pc.timeHit > last + 0.1f) ++swings;
        last = pc.timeHit;
    }
    EXPECT_EQ(swings, 2);
    EXPECT_GT(pc.waitAnimShoot, 0.f);
    pc.isAttackMobile = false;
    frames(40);
    pc.Jump();
    frames(5);
    ASSERT_FALSE(pc.isGround);
    const float cooldown = pc.timeHit;
    pc.isAttackMobile = true;
    frames(5);
    // An unchanged value rules out both a countdown and a fresh swing during these five frames.
    EXPECT_FLOAT_EQ(pc.timeHit, cooldown) << "frozen in the air";
}

TEST_F(PlayerShootingTest, ReloadButtonOnlyWithAPartMagazineAndReserve) {
    auto& pc = load({item("Pistol", "Pistol", 0.2f)});
    eng::Object& button = scene().createObject("ReloadButton");
    pc.ReloadButton = &button;
    frames(20);
    EXPECT_FALSE(button.activeSelf()) << "full magazine";
    pc.wManager->AmmoCaseCount = 5;
    frames(1);
    EXPECT_TRUE(button.activeSelf());
    pc.wManager->AmmoCount = 0;
    frames(1);
    EXPECT_FALSE(button.activeSelf()) << "no reserve";
}

}  // namespace
