/*
 * Checks how a match puts loot and bots into its areas. The bare rules are tested first by
 * numbers, without a scene; then the manager applies them to a scene built from json. Loot is laid
 * by the manager's start step, so a test sees it after one frame, while bots come from direct
 * calls to SpawnBot(). The manager finds loot points by their place among the children, which
 * makes the order of children in the built scene part of the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "match/Qel_GameManager.h"
#include "match/SpawnRules.h"
#include "player/WeaponKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"
#include "tests/platform/EngineTestUtil.h"

namespace {

using nlohmann::json;

// Serves both to name the templates and to recognise what was spawned. Pick-ups come first and
// weapons after them, because the rarity bands are index ranges into the list.
const std::vector<std::string> kLoots = {"pistol ammo", "shotgun ammo", "AK47 ammo", "sniper ammo", "Kit", "Armor",
                                         "Pistol", "Bat", "Shotgun", "Ak47", "Sniper"};

// Two areas with three loot points each (the points are the last child of the area's first child),
// one house with its loot point second, and the manager with the real loot and bot templates.
class SpawnTest : public eng::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::TutorialStage = 3;
    }
    // The profile data is static, so it is put back to defaults for whatever test runs next.
    void TearDown() override {
        Qel_GlobalData::ResetToDefaults();
        EngineFixture::TearDown();
    }
    static json area(const std::string& name, bool active) {
        json points = json::array();
        // The points stand at x -6, 0 and 6.
        for (int i = 0; i < 3; ++i) points.push_back({{"name", "Point" + std::to_string(i)}, {"position", {-6 + 6 * i, 0.4}}});
        json content = {{"name", "Content"},
                        {"position", {0, -1.5}},
                        {"children", json::array({{{"name", "Ground"}}, {{"name", "LootPoints"}, {"children", points}}})}};
        return {{"name", name}, {"active", active}, {"children", json::array({content, {{"name", "W"}}})}};
    }
    Qel_GameManager& load(int fighters = 30) {
        // The loot point is shrunk to a thirtieth, so loot with a local scale of 30 comes out at
        // size 1. The house is inactive and has to be filled all the same.
        json house = {{"name", "house"},
                      {"active", false},
                      {"children", json::array({{{"name", "Room"}},
                                                {{"name", "LootPoint"}, {"position", {12, -1.1}}, {"scale", {1.0 / 30, 1.0 / 30, 1}}}})}};
        json loots = json::array();
        for (auto& l : kLoots) loots.push_back("template:" + l);
        json manager = {{"type", "Qel_GameManager"},
                        {"GeneralCountPlayers", fighters},
                        {"CountWave", 1},
                        {"AllLevels", json::array({"Levels/A1", "Levels/B2"})},
                        {"AllHouses", json::array({"Houses/house"})},
                        {"AllFlags", json::array({"us"})},
                        {"Loots", loots},
                        {"BotObj", "template:Bot"}};
        json objects = json::array(
            {{{"name", "Player"}, {"tag", "Player"}},
             {{"name", "Levels"}, {"children", json::array({area("A1", true), area("B2", false)})}},
             {{"name", "Houses"}, {"children", json::array({house})}},
             {{"name", "GameManager"}, {"components", json::array({manager})}}});
        auto& s = EngineFixture::load({{"objects", objects}});
        auto& gm = *s.findComponent<Qel_GameManager>();
        // Keeps false deaths away, so that the number of fighters stays what the test gave.
        gm.falseDeadTimer = 1e9f;
        return gm;
    }
    static bool isLoot(const std::string& name) { return std::find(kLoots.begin(), kLoots.end(), name) != kLoots.end(); }
};

// The island's loot list (written by the generator from the weapon table) and the match's rarity
// bands agree: a roll below 40 draws one of the pick-ups, below 90 one of the two uncommon weapons,
// from 90 on one of the rest; the three bands cover the whole list.
TEST(SpawnRulesTest, LootRollClassesCoverTheIslandsLootList) {
    std::ifstream in(std::string(REDAZEV_ASSETS_DIR) + "/scenes/Game.json");
    const json scene = json::parse(in);
    std::vector<std::string> loots;
    // The entries read like "template:Kit"; cutting nine characters removes "template:" and leaves
    // the name.
    for (const auto& o : scene["objects"])
        if (o["name"] == "GameManager")
            for (const auto& l : o["components"][0]["Loots"]) loots.push_back(l.get<std::string>().substr(9));
    ASSERT_GE(loots.size(), 11u);
    const int n = static_cast<int>(loots.size());
    // Gives a range of indexes whose second value is the first one past its end. Bands therefore
    // join when one's second equals the next one's first, and the last must end at n.
    auto slice = [&](int r) { return match::spawn::lootClass(r, n); };
    EXPECT_EQ(slice(0), slice(39));
    EXPECT_EQ(slice(40), slice(89));
    EXPECT_EQ(slice(90), slice(100));
    EXPECT_EQ(slice(0).first, 0);
    EXPECT_EQ(slice(0).second, slice(40).first);
    EXPECT_EQ(slice(40).second, slice(90).first);
    EXPECT_EQ(slice(90).second, n);
    EXPECT_EQ(slice(40).second - slice(40).first, player::kUncommonWeapons);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(loots[i]);
        // A null result means that the name is not a weapon, which is what tells pick-ups from
        // weapons here.
        const player::WeaponKind* weapon = player::weaponKind(loots[i]);
        if (i < slice(0).second) EXPECT_EQ(weapon, nullptr) << "a weapon among the pick-ups";
        else ASSERT_NE(weapon, nullptr) << "a pick-up among the weapons";
    }
}

TEST(SpawnRulesTest, BotsPerArrivalByFightersLeft) {
    struct Case {
        int fighters, count, bots;
    };
    // With 5 fighters left the full 4 still come, as the player and 4 bots make 5. With 4, 3 or 2
    // left a single bot comes, whatever the count asked for, and with 1 or 0 none.
    for (Case c : {Case{30, 3, 3}, Case{5, 4, 4}, Case{5, 1, 1}, Case{4, 4, 1}, Case{3, 2, 1}, Case{2, 4, 1}, Case{1, 4, 0},
                   Case{0, 4, 0}})
        EXPECT_EQ(match::spawn::botsToSpawn(c.fighters, c.count), c.bots) << c.fighters << " left, " << c.count;
}

TEST_F(SpawnTest, LootFillsEveryPointOfEveryAreaAndHouseOnce) {
    load();
    frames(1);
    for (const char* a : {"Levels/A1", "Levels/B2"}) {
        eng::Object* points = scene().find(std::string(a) + "/Content/LootPoints");
        for (auto& p : points->children()) {
            // Exactly one, so a point filled twice fails as well as an empty one. B2 is inactive
            // and is filled too.
            ASSERT_EQ(p->childCount(), 1u) << p->path();
            EXPECT_TRUE(isLoot(p->child(0)->name())) << p->child(0)->name();
        }
    }
    eng::Object* point = scene().find("Houses/house/LootPoint");
    ASSERT_EQ(point->childCount(), 1u);
    eng::Object* loot = point->child(0);
    EXPECT_TRUE(isLoot(loot->name())) << loot->name();
    EXPECT_EQ(loot->localScale().x, 30);
    EXPECT_EQ(loot->localScale().z, 0);
    // The loot's local x takes the point's world x, 12 here. Under the point's scale of 1/30 that
    // is a shift of 0.4 units.
    EXPECT_EQ(loot->localPosition().x, point->position().x);
}

TEST_F(SpawnTest, LootStaysAwayDuringTheTutorial) {
    // Replaces the stage 3 from SetUp() and has to come before the load.
    Qel_GlobalData::TutorialStage = 1;
    load();
    frames(1);
    EXPECT_EQ(scene().find("Levels/A1/Content/LootPoints/Point0")->childCount(), 0u);
    EXPECT_EQ(scene().find("Houses/house/LootPoint")->childCount(), 0u);
}

TEST_F(SpawnTest, ArrivalBringsBotsAroundThePlayer) {
    struct Case {
        int fighters, count, bots;
        const char* place;
    };
    for (Case c : {Case{30, 4, 4, "A1"}, Case{30, 2, 2, "A1"}, Case{3, 4, 1, "A1"}, Case{1, 4, 0, "A1"},
                   Case{30, 4, 0, "house"}}) {
        auto& m = load(c.fighters);
        frames(1);
        eng::Object* level = m.currentLevels.get();
        // In the last case the current place is a house, so no bot may come even though an area is
        // passed in and 30 fighters are left.
        m.currentNameLevel = c.place;
        // The area already has children of its own, so the new bots are counted from here and the
        // loop below starts at this index.
        const size_t before = level->childCount();
        m.SpawnBot(level, c.count);
        ASSERT_EQ(level->childCount() - before, static_cast<size_t>(c.bots)) << c.fighters << " left, in " << c.place;
        EXPECT_EQ(m.AllBots.size(), static_cast<size_t>(c.bots));
        EXPECT_EQ(m.GeneralCountPlayers, c.fighters) << "spawning does not add fighters";
        for (size_t i = before; i < level->childCount(); ++i) {
            eng::Object* bot = level->child(i);
            ASSERT_EQ(bot->name().rfind("Bot", 0), 0u);
            const int number = std::stoi(bot->name().substr(3));
            EXPECT_TRUE(number >= 0 && number < 999) << bot->name();
            const eng::Vec3 p = bot->position();
            // Bots land on whole numbers from -15 to 14, around a player who stands at 0.
            EXPECT_EQ(p.x, std::floor(p.x));
            EXPECT_GE(p.x, -15);
            EXPECT_LT(p.x, 15);
            EXPECT_FLOAT_EQ(p.y, 1.6f) << "dropped in from above the terraces";
            EXPECT_EQ(bot->child(0)->tag(), "Enemy");
        }
    }
}

TEST_F(SpawnTest, BotsLeftBehindAreGoneWhenTheAreaIsHidden) {
    auto& m = load();
    frames(1);
    eng::Object* level = m.currentLevels.get();
    m.SpawnBot(level, 3);
    frames(2);
    ASSERT_EQ(m.AllBots.size(), 3u);
    // A copy, because the manager empties its own list. The copied references turn false once the
    // bots are destroyed, which shows that they were removed and not merely forgotten.
    std::vector<eng::Ref<eng::Object>> bots = m.AllBots;
    level->setActive(false);
    frames(2);
    EXPECT_TRUE(m.AllBots.empty());
    for (auto& b : bots) EXPECT_FALSE(b);
}

}  // namespace
