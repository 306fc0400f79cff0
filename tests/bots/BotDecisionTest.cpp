#include <gtest/gtest.h>

#include "tests/bots/BotSceneFixture.h"
#include "player/Qel_WeaponManager.h"

namespace {

using BotDecisionTest = bots::test::BotScene;

TEST_F(BotDecisionTest, ALoneBotTakesThePlayerAtAnyDistance) {
    load();
    auto& bot = spawnBot(45, 50);
    frames(1);
    EXPECT_EQ(bot.TargetEnemy.get(), scene().find("Player"));
    EXPECT_EQ(bot.Target.get(), scene().find("Player"));
}

TEST_F(BotDecisionTest, EnemyChoiceAmongBots) {
    struct Case {
        std::vector<float> xs;  // bots in list order; the first is the one asked
        float playerX;
        int expected;  // index of the chosen bot, -1 the player
        const char* why;
    };
    for (const Case& c : {Case{{4, 8}, 0, -1, "equal distance: the player wins ties"},
                          Case{{4, 7}, 0, 1, "the other bot is nearer"},
                          Case{{0, 15, 5}, -35, 1, "one near bot only: entry 1, not the near one"},
                          Case{{0, 15, 5, -3}, -35, 3, "two near bots: the nearest of them"},
                          Case{{15, 0, 5}, -35, 0, "entry 1 is the asker itself: entry 0"}}) {
        load();
        scene().find("Player")->setPosition({c.playerX, 0.05f, 0});
        std::vector<Qel_EnemyController*> bots;
        for (float x : c.xs) bots.push_back(&spawnBot(x, 50));
        Qel_EnemyController& asker = c.expected == 0 ? *bots[1] : *bots[0];
        frames(1);
        const eng::Object* want = c.expected < 0 ? scene().find("Player") : &bots[c.expected]->object();
        EXPECT_EQ(asker.TargetEnemy.get(), want) << c.why;
    }
}

// The bots' places are taken once a frame; a bot that falls after that is gone for the bots that choose
// after it in the same frame.
TEST_F(BotDecisionTest, ABotThatFallsMidFrameIsNoLongerChosen) {
    load();
    scene().find("Player")->setPosition({-35, 0.05f, 0});
    auto& first = spawnBot(0, 50);
    auto& victim = spawnBot(3, 50);
    auto& last = spawnBot(5, 50);
    frames(1);
    ASSERT_EQ(last.TargetEnemy.get(), &victim.object()) << "the nearest of two near bots";
    first.update();  // the first choice of the frame takes the places
    victim.Damage(1000, 1, {3, 0}, false);
    last.update();
    EXPECT_EQ(last.TargetEnemy.get(), &first.object());
}

TEST_F(BotDecisionTest, BotsStopChasingADeadPlayerAndRunOn) {
    load();
    auto& bot = spawnBot(6, 50);
    frames(2);
    ASSERT_EQ(bot.Target.get(), scene().find("Player"));
    player().setEnabled(false);  // the controller is switched off when the player dies
    frames(3);
    EXPECT_FALSE(bot.Target);
    EXPECT_FALSE(bot.isAttack);
    EXPECT_GT(bot.rBody->velocity().x, 3.9f) << "runs towards larger x";
}

TEST_F(BotDecisionTest, RangedBotKeepsBetweenTenAndFifteen) {
    struct Case {
        float x;        // the player stands at 0
        bool attack;
        float vx;       // horizontal velocity after the first frame, at the starting speed 4
        float speed;    // run speed from then on: 3 attacking, 2 walking back, 4 otherwise
    };
    for (Case c : {Case{12, true, 0, 3}, Case{8, true, 4, 2}, Case{-8, true, -4, 2}, Case{20, false, -4, 4},
                   Case{-20, false, 4, 4}}) {
        load();
        auto& bot = spawnBot(c.x, 50);
        aimAtPlayer(bot);
        bot.typeMoved = 0;
        frames(1);
        EXPECT_EQ(bot.isAttack, c.attack) << c.x;
        EXPECT_NEAR(bot.rBody->velocity().x, c.vx, 1e-3) << c.x;
        if (c.attack) {
            EXPECT_EQ(bot.object().localScale().x, c.x > 0 ? 1.f : -1.f) << "faces the enemy";
        }
        frames(2);
        EXPECT_EQ(bot.MaxMoveSpeed, c.speed) << c.x;
    }
}

TEST_F(BotDecisionTest, MeleeReachDependsOnBothWeapons) {
    struct Case {
        const char* weapon;  // nullptr: bare fists
        int enemyClass;
        float distance;
        bool attack;
    };
    for (Case c : {Case{"Bat", 1, 5, true}, Case{"Bat", 0, 5, false}, Case{"Bat", 2, 5, false},
                   Case{"Bat", 2, 0.75f, true}, Case{nullptr, 1, 0.75f, false}, Case{nullptr, 0, 0.6f, true}}) {
        load();
        auto& bot = spawnBot(c.distance, 5);
        frames(1);
        disarm(bot);
        if (c.weapon) arm(bot, c.weapon);
        player().numberTypeWeapon = c.enemyClass;
        place(bot, c.distance);
        aimAtPlayer(bot);
        frames(1);
        EXPECT_EQ(bot.isAttack, c.attack) << (c.weapon ? c.weapon : "fists") << " vs class " << c.enemyClass << " at "
                                          << c.distance;
    }
}

TEST_F(BotDecisionTest, WeaponOnTheGroundOnlyWhenNearerAndAnUpgrade) {
    struct Case {
        const char* kind;
        float itemX;  // bot at 6 with a pistol, player at 0
        bool fetch;
    };
    // Nearer and better; no upgrade; farther than the enemy; nearer, but the enemy stands nearer to it.
    for (Case c : {Case{"Shotgun", 9, true}, Case{"Bat", 9, false}, Case{"Pistol", 9, false}, Case{"Shotgun", 12, false},
                   Case{"Shotgun", 2, false}}) {
        load();
        auto& bot = spawnBot(6, 50);
        eng::Object& lying = item(c.kind, c.itemX);
        aimAtPlayer(bot);
        frames(1);
        EXPECT_EQ(bot.TargetWeapon.get(), &lying);
        EXPECT_EQ(bot.Target.get() == &lying, c.fetch) << c.kind << " at " << c.itemX;
    }
}

// A weapon stays the bot's aim only while the match lists it as lying there: taken by another fighter
// (out of the list, whether or not the object is gone yet) it is dropped; another item leaving the list
// changes nothing.
TEST_F(BotDecisionTest, WeaponTargetKeptOnlyWhileTheMatchListsIt) {
    struct Case {
        const char* what;
        bool unlistTarget, unlistOther, destroyTarget;
        bool kept;
    };
    for (Case c : {Case{"listed", false, false, false, true}, Case{"another item taken", false, true, true, true},
                   Case{"unlisted, still lying", true, false, false, false},
                   Case{"unlisted and gone", true, false, true, false}}) {
        load();
        auto& bot = spawnBot(6, 50);
        eng::Object& lying = item("Shotgun", 9);
        eng::Object& other = item("Bat", 30);
        aimAtPlayer(bot);
        frames(1);
        ASSERT_EQ(bot.TargetWeapon.get(), &lying) << c.what;
        auto unlist = [&](eng::Object& o) {
            std::erase_if(gm().AllWeapons, [&](const eng::Ref<eng::Object>& r) { return r.get() == &o; });
        };
        if (c.unlistOther) unlist(other);
        if (c.unlistTarget) unlist(lying);
        if (c.destroyTarget) scene().destroy(c.unlistOther ? other : lying);
        frames(1);
        EXPECT_EQ(bot.TargetWeapon.get() != nullptr, c.kept) << c.what;
        if (c.kept) EXPECT_EQ(bot.TargetWeapon.get(), &lying) << c.what;
    }
}

TEST_F(BotDecisionTest, FetchesALongGunAndHolstersThePistol) {
    load();
    auto& bot = spawnBot(6, 50);
    eng::Object& lying = item("Shotgun", 10);
    eng::Ref<eng::Object> ref(&lying);
    frames(90);
    EXPECT_FALSE(ref) << "taken from the ground";
    EXPECT_TRUE(gm().AllWeapons.empty());
    EXPECT_EQ(bot.Weapons[2].get(), own(bot, 2));
    EXPECT_EQ(bot.Weapons[1].get(), own(bot, 1));
    EXPECT_EQ(&bot.CurrentWeapon->object(), own(bot, 2));
    EXPECT_EQ(bot.typeWeapon, 2);
    EXPECT_TRUE(own(bot, 2)->activeSelf());
    EXPECT_FALSE(own(bot, 1)->activeSelf());
    EXPECT_TRUE(bot.object().find("Body/Hip/Pistol")->activeSelf()) << "the pistol shows in its holster";
    EXPECT_EQ(bot.Target.get(), scene().find("Player")) << "back to the enemy";
}

}  // namespace
