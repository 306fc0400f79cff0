#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "player/Qel_Bullet.h"
#include "player/Qel_BulletManager.h"
#include "tests/bots/BotSceneFixture.h"
#include "player/Qel_WeaponManager.h"

namespace {

using BotCombatTest = bots::test::BotScene;

// A pistol needs the trigger released between shots: a bot that stays in range fires once, and again
// only after a trigger decision made out of range. Its bullets fly at 30 towards the enemy and hurt.
TEST_F(BotCombatTest, PistolFiresOncePerEngagement) {
    load();
    auto& bot = spawnBot(12, 50);
    aimAtPlayer(bot);
    frames(1);
    auto& gun = *bot.CurrentWeapon;
    const int full = gun.MaxAmmoCase;
    bool sawBullet = false;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        for (auto& c : scene().root().children()) {
            auto* bm = c->getComponent<Qel_BulletManager>();
            if (!bm || c->destroyed()) continue;
            eng::Vec2 v = c->getComponent<eng::Rigidbody2D>()->velocity();
            EXPECT_NEAR(std::hypot(v.x, v.y), 30, 0.01);
            EXPECT_LT(v.x, 0) << "towards the player at smaller x";
            EXPECT_FALSE(bm->isPlayer);
            EXPECT_GE(bm->Damage, gun.Damage[0]);
            EXPECT_LT(bm->Damage, gun.Damage[1]);
            sawBullet = true;
        }
        bot.object().setPosition({12, bot.object().position().y, 0});  // hold the range
    }
    EXPECT_TRUE(sawBullet);
    EXPECT_EQ(gun.AmmoCaseCount, full - 1);
    EXPECT_LT(player().Health, 100) << "the shot landed";

    // Out of range for a while: the trigger is let go, and the next engagement fires again.
    bot.object().setPosition({30, bot.object().position().y, 0});
    frames(150);
    place(bot, 12);
    aimAtPlayer(bot);
    for (int i = 0; i < 150; ++i) {
        frames(1);
        bot.object().setPosition({12, bot.object().position().y, 0});
    }
    EXPECT_EQ(gun.AmmoCaseCount, full - 2);
}

TEST_F(BotCombatTest, ShotgunBlastFollowsTheFacing) {
    for (float x : {12.f, -12.f}) {
        load();
        auto& bot = spawnBot(x, 50);
        frames(1);
        arm(bot, "Shotgun");
        aimAtPlayer(bot);
        float blastScale = 0;
        for (int i = 0; i < 180 && blastScale == 0; ++i) {
            frames(1);
            for (auto& c : scene().root().children())
                if (c->getComponent<Qel_Bullet>() && !c->destroyed()) blastScale = c->localScale().x;
            bot.object().setPosition({x, bot.object().position().y, 0});
        }
        EXPECT_EQ(blastScale, x > 0 ? 1.f : -1.f) << "bot at " << x;
        EXPECT_EQ(bot.object().localScale().x, x > 0 ? 1.f : -1.f);
    }
}

TEST_F(BotCombatTest, FistsPunchOnlyUpClose) {
    load();
    auto& bot = spawnBot(0.5f, 5);
    frames(1);
    disarm(bot);
    place(bot, 0.5f);
    int punches = 0;
    bool wasHit = false;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const bool hit = bot.anim->isInState("Hit");
        punches += hit && !wasHit;
        wasHit = hit;
        bot.object().setPosition({0.5f, bot.object().position().y, 0});
    }
    EXPECT_GE(punches, 2);
    EXPECT_LE(punches, 9) << "trigger decisions come at random intervals of up to 1.5 s";
    EXPECT_LT(player().Health, 100) << "the fist volume landed";
}

}  // namespace
