/*
 * Checks how a bot is set up at the start of a match, from its weapon and armour to its name, flag
 * and skin. Two plain tests call the rule functions directly with fixed inputs. The others spawn
 * bots in the fixture's scene, where the match time given to spawnBot is shared state that a bot
 * reads only when the next frame starts. So each test sets wave, stage or step first, runs a
 * frame, and then looks at the bot.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "bots/BotRules.h"
#include "tests/bots/BotSceneFixture.h"
#include "tutorial/Qel_TutorialManager.h"
#include "player/Qel_WeaponManager.h"

namespace {

using bots::rules::StartArms;
using BotSetupTest = bots::test::BotScene;

// Both limits are strict: at exactly 30 or 100 no armed range applies and the bot gets fists,
// while 30.1 already gives the pistol. The draw matters only before 30, where 2 gives the bat.
TEST(BotRulesTest, StartingArmsByMatchTime) {
    struct Case {
        float t;
        int draw;
        StartArms arms;
    };
    for (Case c : {Case{0, 2, StartArms::Bat}, Case{29.9f, 2, StartArms::Bat}, Case{29.9f, 1, StartArms::Fists},
                   Case{10, 0, StartArms::Fists}, Case{30, 2, StartArms::Fists}, Case{30.1f, 0, StartArms::Pistol},
                   Case{99.9f, 2, StartArms::Pistol}, Case{100, 1, StartArms::Fists},
                   Case{100.1f, 0, StartArms::LongGun}, Case{900, 2, StartArms::LongGun}})
        EXPECT_EQ(bots::rules::startingArms(c.t, c.draw), c.arms) << "t " << c.t << " draw " << c.draw;
}

TEST(BotRulesTest, SkinRollsGiveTheTableChances) {
    std::map<int, int> chances;
    for (int r = 0; r < 200; ++r) ++chances[bots::rules::skinForRoll(r)];
    // The counts add up to the 200 rolls. Skin 9 gets its 8 from the single rolls 150, 160 and 175
    // between the other ranges, plus 195 to 199.
    EXPECT_EQ(chances, (std::map<int, int>{{-1, 150}, {0, 9}, {5, 14}, {7, 19}, {9, 8}}));
    for (auto [r, skin] : std::map<int, int>{{149, -1}, {150, 9}, {151, 0}, {160, 9}, {161, 5}, {175, 9}, {176, 7}, {195, 9}})
        EXPECT_EQ(bots::rules::skinForRoll(r), skin) << r;
}

TEST_F(BotSetupTest, ArmedByMatchTime) {
    load();
    auto& pistol = spawnBot(5, 50);
    // This frame must run before the second spawn, which moves the shared match time to 150;
    // otherwise both bots would be set up as late ones.
    frames(1);
    auto& longGun = spawnBot(8, 150);
    frames(1);
    EXPECT_EQ(pistol.Weapons[1].get(), own(pistol, 1));
    EXPECT_EQ(&pistol.CurrentWeapon->object(), own(pistol, 1));
    EXPECT_TRUE(own(pistol, 1)->activeSelf());
    EXPECT_EQ(pistol.typeWeapon, 1);

    // Stops the test here if the slot is empty, since the failure message below reads the gun's
    // name.
    ASSERT_TRUE(longGun.Weapons[2]);
    const eng::Object* gun = longGun.Weapons[2].get();
    EXPECT_TRUE(gun == own(longGun, 2) || gun == own(longGun, 3) || gun == own(longGun, 4)) << gun->name();
    EXPECT_EQ(&longGun.CurrentWeapon->object(), gun);
    EXPECT_EQ(longGun.typeWeapon, 2);
    EXPECT_TRUE(longGun.Armor == 0 || (longGun.Armor >= 10 && longGun.Armor <= 49)) << longGun.Armor;
}

TEST_F(BotSetupTest, EarlyBotsCarryABatAboutOneTimeInThree) {
    load();
    std::vector<Qel_EnemyController*> early;
    for (int i = 0; i < 30; ++i) early.push_back(&spawnBot(-20.f + i, 5));
    frames(1);
    int bats = 0;
    for (auto* b : early) {
        if (b->CurrentWeapon) {
            EXPECT_EQ(&b->CurrentWeapon->object(), own(*b, 0));
            EXPECT_EQ(b->Weapons[0].get(), own(*b, 0));
            ++bats;
        }
        EXPECT_EQ(b->typeWeapon, 0);
        EXPECT_EQ(b->Armor, 0);
    }
    // One in three of 30 bots is about 10, so 4 to 17 leaves room for chance.
    EXPECT_GT(bats, 3);
    EXPECT_LT(bats, 18);
}

TEST_F(BotSetupTest, LateBotsWearFullArmourOnceTheFifthWaveHasClosed) {
    load();
    // The count starts at 1 and rises as each wave closes, so 6 means five have closed.
    gm().CountWave = 6;
    auto& bot = spawnBot(5, 150);
    frames(2);
    EXPECT_EQ(bot.Armor, 100);
    EXPECT_TRUE(bot.object().find("Body/Torso/Vest")->activeSelf());
    EXPECT_TRUE(bot.object().find("Body/Torso/Head/Helmet")->activeSelf());
}

TEST_F(BotSetupTest, RegistersAndDressesItself) {
    load();
    std::vector<Qel_EnemyController*> all;
    for (int i = 0; i < 12; ++i) all.push_back(&spawnBot(-12.f + 2 * i, 5));
    // Checked before any frame has run, so joining the list cannot depend on the bot's setup.
    ASSERT_EQ(gm().AllBots.size(), all.size()) << "joined when created";
    EXPECT_EQ(gm().AllBots[0].get(), &all[0]->object());
    frames(1);
    const std::regex nick("(Mendi|Skeni|Hanan|Arnda|Beoni|Iarin|Zamoi|Manni|Winny|Yreva|Uilov|Ainge|Nelis|Ekoti|"
                          "Ofela|Usite|Eyorr|Gesem|Zilen|Gahar|Qakar|Kache|Dannd|Obrin|Qelen|Onema|Lbara|Holav|"
                          "Benan|Izahe|Holek|Erril|Benta|Quroa|Pelvo|Xiema|Reval|Rarel|Cithe|Kalel|Jando|Waris|"
                          "Geyko|Iaven|Yikaa|Celol|Dissi|Frwea|Laito|Felyu)[0-9]{3}");
    std::set<std::string> flags;
    for (auto* b : all) {
        EXPECT_TRUE(std::regex_match(b->PlayerName->text, nick)) << b->PlayerName->text;
        // The names are five letters long, so this is the number part, which stays below 999.
        EXPECT_NE(b->PlayerName->text.substr(5), "999");
        flags.insert(b->FlagImage->picture.name);
        eng::Object* eyes = b->object().find("Body/Torso/Head/Eyes");
        if (b->numberSkin == -1) {
            EXPECT_TRUE(eyes->activeSelf());
        } else {
            EXPECT_FALSE(eyes->activeSelf());
            EXPECT_TRUE(b->object().find("Body/Torso/Head/Skin" + std::to_string(b->numberSkin))->activeSelf());
            EXPECT_TRUE(b->object().find("Body/LegL/ShinL/Skin" + std::to_string(b->numberSkin))->activeSelf());
        }
    }
    for (auto& f : flags) EXPECT_TRUE(f == "us" || f == "de" || f == "fr") << f;
}

TEST_F(BotSetupTest, TutorialArmsOnlyAtItsFightSteps) {
    struct Case {
        int stage, step;
        int kind;  // own weapon taken into the pistol slot, -1 unarmed
    };
    for (Case c : {Case{1, 4, -1}, Case{2, 8, -1}, Case{0, 2, -1}, Case{0, 4, 1}, Case{0, 8, 2}}) {
        // The stage is set before the scene loads, but the step belongs to the scene's tutorial
        // manager and can only be set afterwards.
        Qel_GlobalData::TutorialStage = c.stage;
        load();
        scene().findComponent<Qel_TutorialManager>()->step = c.step;
        auto& bot = spawnBot(5, 150);
        frames(1);
        if (c.kind < 0) {
            EXPECT_FALSE(bot.CurrentWeapon) << c.stage << "/" << c.step;
            EXPECT_EQ(bot.Armor, 0);
        } else {
            // At step 8 the shotgun, kind 2, sits in slot 1, so typeWeapon is 1 and not the usual
            // 2.
            EXPECT_EQ(bot.Weapons[1].get(), own(bot, c.kind)) << c.stage << "/" << c.step;
            EXPECT_EQ(&bot.CurrentWeapon->object(), own(bot, c.kind));
            EXPECT_EQ(bot.typeWeapon, 1);
        }
    }
}

}  // namespace
