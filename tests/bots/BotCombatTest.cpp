#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "player/Qel_Bullet.h"
#include "player/Qel_BulletManager.h"
#include "tests/bots/BotSceneFixture.h"
#include "player/Qel_WeaponManager.h"

namespace {

using BotCombatTest = bots::test::BotScene;
using nlohmann::json;

// A bot that stays in range of the enemy it faces keeps fighting: every trigger decision is a fresh
// pull, so a pistol (which wants the trigger let go between shots) fires again and again instead of
// once per engagement. Its bullets fly at 30 towards the enemy and hurt.
TEST_F(BotCombatTest, PistolKeepsFiringWhileInRange) {
    load();
    auto& bot = spawnBot(12, 50);
    aimAtPlayer(bot);
    frames(1);
    auto& gun = *bot.CurrentWeapon;
    const int full = gun.MaxAmmoCase;
    bool sawBullet = false;
    for (int i = 0; i < 240; ++i) {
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
    EXPECT_LE(gun.AmmoCaseCount, full - 2) << "four seconds in range bring more than one shot";
    EXPECT_LT(player().Health, 100) << "the shots landed";
}

// Fighters on different floors still fight: a bot on the ground turns its shot up at the player on a
// terrace, and a bot that runs into the terrace's side jumps onto it instead of pushing against it.
TEST_F(BotCombatTest, TerracesDoNotStopAFight) {
    json terrace = {{"name", "Terrace"}, {"tag", "Floor"}, {"layer", 6}, {"position", {0, 0}},
                    {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 1.5}}, {"offset", {0, -0.75}}}}}};
    load(json::array({terrace}));
    player().object().setPosition({0, 1.55f, 0});
    auto& gunner = spawnBot(9, 50);
    aimAtPlayer(gunner);
    frames(1);
    for (int i = 0; i < 240; ++i) {
        frames(1);
        gunner.object().setPosition({9, gunner.object().position().y, 0});
    }
    EXPECT_LT(player().Health, 100) << "shots from the ground reach the terrace";

    load(json::array({terrace}));
    player().object().setPosition({0, 1.55f, 0});
    player().Health = 1000;  // the fist bot must get there, not win
    auto& brawler = spawnBot(7, 5);
    frames(1);
    disarm(brawler);
    aimAtPlayer(brawler);
    float highest = -10;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        highest = std::max(highest, brawler.object().position().y);
    }
    EXPECT_GT(highest, 1.4f) << "the bot climbed onto the terrace";
    EXPECT_LT(std::fabs(brawler.object().position().x), 2.5f) << "and reached the player";
    EXPECT_LT(player().Health, 1000) << "and hit him";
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

// A gun's muzzle sits over a unit in front of its holder. A fighter standing closer than that, a
// fist pressed against the shooter, is still shot: the shot leaves from the shooter's side and meets
// it instead of starting past it. Both ways: the player shooting a bot, a bot shooting the player.
TEST_F(BotCombatTest, PointBlankShotsLand) {
    struct Case {
        bool playerShoots;
        float gap;  // from the shooter's centre to its target's
    };
    for (const Case c : {Case{true, 0.6f}, Case{true, 0.9f}, Case{false, 0.7f}}) {
        SCOPED_TRACE(std::string(c.playerShoots ? "player" : "bot") + " at " + std::to_string(c.gap));
        load(json::array({{{"template", "Pistol"}, {"name", "Pistol"}, {"position", {0.2, -1.3}}}}));
        frames(20);
        auto& pc = player();
        ASSERT_EQ(pc.numberTypeWeapon, 1) << "the pistol at its feet is taken";
        auto& bot = spawnBot(-c.gap, c.playerShoots ? 5 : 50);
        frames(1);
        if (c.playerShoots) disarm(bot);
        else aimAtPlayer(bot);
        for (int i = 0; i < 120 && bot.Health == 100 && pc.Health == 100; ++i) {
            pc.isAttackMobile = c.playerShoots && i % 20 < 10;  // pull and let go, as a finger does
            pc.InputMobileVectorAttack = {-1, 0};
            frames(1);
            place(bot, -c.gap);
            pc.object().setPosition({0, pc.object().position().y, 0});
        }
        if (c.playerShoots) EXPECT_LT(bot.Health, 100) << "the player's shot passed the bot";
        else EXPECT_LT(pc.Health, 100) << "the bot's shot passed the player";
    }
}

}  // namespace
