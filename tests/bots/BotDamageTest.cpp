/*
 * Hits a bot through its damage method and through fired bullets, then checks what the hit leaves
 * behind: armour and health, the fallen body, the match's counts, mission progress and dropped
 * weapons. Every case loads a new scene, spawns a bot and runs a frame before touching it, because
 * the bot is only set up once that frame starts. The mission values and tutorial stage are static
 * and outlive a load, so the cases that depend on them write them anew.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"
#include "player/Qel_BulletManager.h"
#include "tests/bots/BotSceneFixture.h"
#include "player/Qel_WeaponManager.h"

namespace {

using BotDamageTest = bots::test::BotScene;

TEST_F(BotDamageTest, ArmourTakesWholeHitsBeforeHealth) {
    struct Case {
        float armor;
        int damage;
        float armorAfter, healthAfter;
        const char* blood;  // template of the blood shown, nullptr for none
    };
    // Armour that is above zero takes the whole hit, and the excess is not passed on: 30 armour
    // against 50 damage ends at -20 with health still 100. Zero or negative armour protects
    // nothing, so at -5 a hit of 30 goes straight to health. Blood shows once armour falls below
    // zero or health is hit, but not while armour holds.
    for (Case c : {Case{30, 50, -20, 100, "BloodHit"}, Case{100, 20, 80, 100, nullptr}, Case{0, 30, 0, 70, "BloodHit"},
                   Case{-5, 30, -5, 70, "BloodHit"}, Case{0, 120, 0, -20, "BloodKill"}}) {
        load();
        auto& bot = spawnBot(8, 5);
        frames(1);
        bot.Armor = c.armor;
        bot.Damage(c.damage, 1, {8, 0}, false);
        EXPECT_EQ(bot.Armor, c.armorAfter) << c.armor << "/" << c.damage;
        EXPECT_EQ(bot.Health, c.healthAfter) << c.armor << "/" << c.damage;
        // The null test comes first because a std::string must not be built from a null pointer.
        EXPECT_EQ(countTop("BloodHit"), c.blood && std::string(c.blood) == "BloodHit" ? 1 : 0);
        EXPECT_EQ(countTop("BloodKill"), c.blood && std::string(c.blood) == "BloodKill" ? 1 : 0);
        EXPECT_TRUE(bot.anim->isInState("Damage") || bot.isDeath);
    }
}

TEST_F(BotDamageTest, DiesOnceHoweverManyPelletsArrive) {
    auto& m = load({}, 30);
    auto& bot = spawnBot(8, 50);
    frames(1);
    // Holds the spawned copy around the bot, taken while it still exists; the reference turns
    // false once that object is destroyed.
    eng::Ref<eng::Object> holder(bot.object().parent());
    const std::string nick = bot.PlayerName->text;
    // Without armour the third hit already takes health from 100 to -20, so the remaining ones
    // strike a dead bot and must not lower the fighter count below 29 or add a second kill.
    for (int i = 0; i < 5; ++i) bot.Damage(40, -1, {8, 0}, true);
    EXPECT_TRUE(bot.isDeath);
    EXPECT_EQ(m.GeneralCountPlayers, 29);
    EXPECT_EQ(m.CountKill, 1);
    EXPECT_TRUE(m.AllBots.empty());
    EXPECT_EQ(scene().find("UI/DeadInfo/Entry/Name")->getComponent<eng::Text>()->text, nick) << "in the kill feed";
    EXPECT_EQ(scene().find("UI/DeadInfo/Entry/Flag")->getComponent<eng::Image>()->picture, bot.FlagImage->picture);
    EXPECT_FALSE(bot.object().find("Body")->activeSelf());
    EXPECT_TRUE(bot.object().find("PhisicsBody")->activeSelf()) << "the ragdoll replaces the figure";
    EXPECT_FALSE(bot.object().find("Canvas")->activeSelf());
    EXPECT_FALSE(bot.object().getComponent<eng::Collider>()->enabled());
    EXPECT_FALSE(bot.enabled());
    frames(60 * 4);
    EXPECT_TRUE(holder) << "the corpse lies a while";
    // At 60 frames a second this makes 310 frames since the death, just past the 300 that 5 s
    // take.
    frames(70);
    EXPECT_FALSE(holder) << "the spawned copy is removed 5 s after the death";
    EXPECT_EQ(m.GeneralCountPlayers, 29);
}

TEST_F(BotDamageTest, OnlyThePlayersKillsCountAndAdvanceTheDaysMissions) {
    struct Case {
        const char* weapon;  // the player's weapon object, nullptr for fists
        bool byPlayer;
        std::set<int> advanced;
    };
    // The day's missions: 0, 1, 9 (shotgun), 12 (fists), 13 (bat).
    for (const Case& c : {Case{"Shotgun", true, {0, 1, 9}}, Case{nullptr, true, {0, 1, 12}}, Case{"Bat", true, {0, 1, 13}},
                          Case{"Ak47", true, {0, 1}}, Case{"Shotgun", false, {}}}) {
        load();
        auto& pc = player();
        // No current weapon means fists. A case's weapon is looked up by object name, so a name
        // absent from the player's weapons would silently leave fists.
        pc.CurrentWeapon = nullptr;
        if (c.weapon)
            for (auto& w : pc.WeaponsCase)
                if (w->name() == c.weapon) pc.CurrentWeapon = w;
        auto& bot = spawnBot(8, 5);
        frames(1);  // the match's own start sets mission 6
        Qel_GlobalData::SelectedActiveMission = {0, 1, 9, 12, 13};
        Qel_GlobalData::MissionValue = {};
        // Starting at 4 tells an increment from a plain write: a shotgun kill must give 5, and
        // other kills must leave 4.
        Qel_GlobalData::MissionValue[9] = 4;
        const int kills = gm().CountKill;
        bot.Damage(500, 1, {8, 0}, c.byPlayer);
        EXPECT_EQ(gm().CountKill, kills + (c.byPlayer ? 1 : 0));
        const std::string label = std::string(c.weapon ? c.weapon : "fists") + (c.byPlayer ? " by the player" : " by a bot");
        // Goes through all 14 values, so progress on a mission that was not selected, or that
        // wants another weapon, also fails the test.
        for (int i = 0; i < 14; ++i) {
            const int base = i == 9 ? 4 : 0;
            const int want = base + (c.advanced.count(i) ? 1 : 0);
            EXPECT_EQ(Qel_GlobalData::MissionValue[i], want) << label << ", mission " << i;
            if (c.advanced.count(i)) {
                // The default of -1 makes a key that was never written differ from the expected
                // count.
                EXPECT_EQ(eng::engine().store().getInt("MissionValue" + std::to_string(i), -1), want)
                    << label << ": stored at once";
            }
        }
        if (c.advanced.count(9)) {
            EXPECT_TRUE(logged("Mission 9: 5"));
        }
    }
}

// The player's bullet finds the bot by its tag and kills it; a bot's own bullet kills without counting.
TEST_F(BotDamageTest, ProjectilesReachTheBotThroughItsTag) {
    for (bool fromPlayer : {true, false}) {
        load();
        auto& bot = spawnBot(6, 5);
        frames(1);
        // Puts the bot back at 6 and at rest, since its first frame may already have set it
        // moving.
        place(bot, 6);
        eng::Object& shot = scene().instantiate(tmpl("Bullet"), {3, 0.2f, 0}, 0);
        auto* bm = shot.getComponent<Qel_BulletManager>();
        // More than the full health of 100, and a bot set up at match time 5 has no armour to
        // swallow the hit.
        bm->Damage = 150;
        bm->isPlayer = fromPlayer;
        // From x 3 to the bot at 6 takes about 0.1 s at this speed, roughly 6 frames, so the 20
        // frames below leave a margin.
        shot.getComponent<eng::Rigidbody2D>()->setVelocity({30, 0});
        frames(20);
        EXPECT_TRUE(bot.isDeath) << (fromPlayer ? "player's shot" : "bot's shot");
        EXPECT_EQ(gm().CountKill, fromPlayer ? 1 : 0);
        EXPECT_EQ(gm().GeneralCountPlayers, 29);
    }
}

TEST_F(BotDamageTest, DropsEveryOwnedWeaponTowardsItsFacing) {
    struct Case {
        int stage;
        int dropped;
        int ammo;  // reserve of each dropped item; -1: the item template's own
    };
    for (Case c : {Case{3, 2, -1}, Case{0, 2, 35}, Case{1, 0, 0}}) {
        Qel_GlobalData::TutorialStage = c.stage;
        load();
        auto& bot = spawnBot(8, 50);
        frames(1);
        // Clears the starting weapon, so the bot owns exactly the two armed below.
        disarm(bot);
        arm(bot, "Bat");
        arm(bot, "Pistol");
        ASSERT_TRUE(bot.Weapons[0] && bot.Weapons[1]);
        frames(1);
        bot.object().setLocalScale({1, 1, 1});  // facing smaller x
        // Emptied so that the size and the indexes checked below refer to the drops alone.
        gm().AllWeapons.clear();
        bot.Damage(500, 1, {8, 0}, false);
        ASSERT_EQ(gm().AllWeapons.size(), static_cast<size_t>(c.dropped)) << "stage " << c.stage;
        if (c.dropped == 0) continue;
        EXPECT_EQ(gm().AllWeapons[0]->name(), "Bat");
        EXPECT_EQ(gm().AllWeapons[1]->name(), "Pistol");
        frames(2);
        for (auto& w : gm().AllWeapons) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->parent(), &level()) << "left with the current area";
            auto* body = w->getComponent<eng::Rigidbody2D>();
            EXPECT_LT(body->velocity().x, 0) << w->name() << " thrown the way the bot faced";
            EXPECT_GT(body->velocity().y, 0) << w->name();
            if (c.ammo >= 0) {
                EXPECT_EQ(w->getComponent<Qel_WeaponManager>()->AmmoCount, c.ammo);
            }
        }
    }
}

}  // namespace
