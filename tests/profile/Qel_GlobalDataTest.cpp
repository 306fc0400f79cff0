/*
 * Checks the static profile record against the key-value store in both directions. The first group
 * fills the store or sets fields directly, then calls the load, the match experience or the dump;
 * the second goes through Write and Add and looks at field, store and log together. Both rely on
 * the fixture starting from default fields and a new store, so a key that has() finds was written
 * during the test.
 */
#include <limits>

#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;
using G = Qel_GlobalData;

class GlobalDataTest : public ProfileFixture {};

TEST_F(GlobalDataTest, EmptyStoreLeavesTheFreshProfile) {
    G::LoadProfile();
    EXPECT_EQ(G::Coin, 100);
    EXPECT_EQ(G::Diamond, 0);
    EXPECT_EQ(G::LevelPlayer, 1);
    EXPECT_FLOAT_EQ(G::ExpPlayer, 0);
    EXPECT_EQ(G::Nickname, "Player");
    EXPECT_EQ(G::nameFlag, "us");
    EXPECT_EQ(G::SelectedSkin, -1);
    EXPECT_EQ(G::isOpenedAvatars, (std::array<int, 7>{1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(G::ChestCount, (std::array<int, 5>{1, 1, 0, 0, 0}));
    EXPECT_EQ(G::TutorialStage, 0);
    EXPECT_EQ(G::Tutorial_step, 0);
    EXPECT_EQ(G::SelectedActiveMission, (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST_F(GlobalDataTest, LoadReadsEveryKindOfKeyAndComposedKeys) {
    store().setText("Nickname", "Rika");
    store().setText("NumberFlag", "de");
    store().setInt("Coin", 321);
    store().setFloat("ExpPlayer", 0.75f);
    store().setInt("TutorialStage", 3);
    store().setInt("MissionValue12", 4);
    store().setInt("isOpenedSkins9", 1);
    store().setInt("ChestCount4", 2);
    store().setInt("isCompliteMission0", 1);
    store().setInt("OpenedDays6", 1);
    store().setInt("Month", 5);
    store().setInt("avatarSelectedNumber", 3);
    store().setInt("MissionValue14", 9);  // outside the array: never read
    std::array<int, 3> date{};
    std::array<int, 7> days{};
    int avatar = 0;
    // The date, the calendar days and the avatar number go to the caller's own variables through
    // these pointers: Month lands in date[1], OpenedDays6 in days[6].
    G::LoadProfile({&date, &days, &avatar});
    EXPECT_EQ(G::Nickname, "Rika");
    EXPECT_EQ(G::nameFlag, "de");
    EXPECT_EQ(G::Coin, 321);
    EXPECT_FLOAT_EQ(G::ExpPlayer, 0.75f);
    EXPECT_EQ(G::TutorialStage, 3);
    EXPECT_EQ(G::MissionValue[12], 4);
    EXPECT_EQ(G::isOpenedSkins[9], 1);
    EXPECT_EQ(G::ChestCount[4], 2);
    EXPECT_EQ(G::isCompliteMission[0], 1);
    EXPECT_EQ(days[6], 1);
    EXPECT_EQ(date[1], 5);
    EXPECT_EQ(avatar, 3);
}

// A stored value of the wrong type is skipped, not converted, so Coin keeps the 100 of the reset.
TEST_F(GlobalDataTest, AKeyOfAnotherTypeLeavesTheField) {
    store().setText("Coin", "lots");
    G::LoadProfile();
    EXPECT_EQ(G::Coin, 100);
}

// Several match ends in a row: each row starts from where the previous one left the profile.
TEST_F(GlobalDataTest, MatchExperienceGainsAtMostOneLevelPerMatch) {
    // With no kills, levels 3 and 4 each gain 1.2: 0.9 + 1.2 = 2.1, less 1 for the level leaves
    // 1.1, then 1.1 + 1.2 = 2.3 leaves 1.3.
    G::LevelPlayer = 3;
    G::ExpPlayer = 0.9f;
    struct Row {
        int kills;
        int level;
        float exp;
        bool levelUp;
    };
    const Row rows[] = {
        {0, 4, 1.1f, true},    // 2.1: one level, 1.1 carried over
        {0, 5, 1.3f, true},    // 2.3: again only one
        {10, 6, 0.5f, true},   // from level 5 on: 0.1 + 10 x 0.01 = 0.2 -> 1.5 -> level up
        {10, 6, 0.7f, false},  // 0.2 more, no level
    };
    for (const auto& r : rows) {
        // Cleared before each row, so that a 1 afterwards comes from this match and not from an
        // earlier level-up.
        G::isReadyShowLevelUp = 0;
        bool up = G::AddMatchExperience(r.kills);
        EXPECT_EQ(up, r.levelUp);
        EXPECT_EQ(G::LevelPlayer, r.level);
        EXPECT_NEAR(G::ExpPlayer, r.exp, 1e-5);
        EXPECT_NEAR(store().getFloat("ExpPlayer", -1), r.exp, 1e-5);
        EXPECT_EQ(G::isReadyShowLevelUp, r.levelUp ? 1 : 0);
    }
    EXPECT_EQ(store().getInt("LevelPlayer"), 6);
    // The 1 is from the third row: the loop clears the field but not the store, and the last match
    // gains no level and so writes no flag.
    EXPECT_EQ(store().getInt("isReadyShowLevelUp"), 1);
}

TEST_F(GlobalDataTest, NoLevelUpWritesNeitherLevelNorFlag) {
    // Level 7 uses the later formula: 0.1 + 3 x 0.01 = 0.13, far from a level, so experience is
    // the one value stored.
    G::LevelPlayer = 7;
    G::AddMatchExperience(3);
    EXPECT_FALSE(store().has("LevelPlayer"));
    EXPECT_FALSE(store().has("isReadyShowLevelUp"));
    EXPECT_NEAR(store().getFloat("ExpPlayer"), 0.13f, 1e-6);
}

TEST_F(GlobalDataTest, DumpSectionListsTheRecord) {
    G::MissionValue[6] = 1;
    // The section is a callable, run here by the second pair of parentheses, so the dump sees the
    // MissionValue set just above.
    auto j = eng::engine().dumpSections.at("profile")();
    EXPECT_EQ(j["Coin"], 100);
    EXPECT_EQ(j["MissionValue"].size(), 14u);
    EXPECT_EQ(j["MissionValue"][6], 1);
    EXPECT_EQ(j["nameFlag"], "us");
    // An exact count: adding a field to the dump or dropping one must change this number too.
    EXPECT_EQ(j.size(), 26u);
}

}  // namespace

namespace {

class ProfileWriteTest : public profile_test::ProfileFixture {};

// A write sets the field and stores it under the field's own key at once; only mission counters log.
TEST_F(ProfileWriteTest, AWriteStoresTheFieldUnderItsKey) {
    G::Write(G::Coin, 250);
    G::Write(G::nameFlag, "fr");
    G::Write(G::ExpPlayer, 0.5f);
    G::Write(G::ChestCount, 3, 2);
    G::Write(G::MissionValue, 9, 5);
    EXPECT_EQ(store().getInt("Coin", 0), 250);
    EXPECT_EQ(store().getText("NumberFlag", ""), "fr");
    // The key can differ from the field's name: nameFlag is kept under NumberFlag, the same key
    // that loading reads.
    EXPECT_FALSE(store().has("nameFlag"));
    EXPECT_FLOAT_EQ(store().getFloat("ExpPlayer", 0), 0.5f);
    EXPECT_EQ(G::ChestCount[3], 2);
    EXPECT_EQ(store().getInt("ChestCount3", 0), 2);
    EXPECT_EQ(store().getInt("MissionValue9", 0), 5);
    EXPECT_EQ(eng::log().lines(), (std::vector<std::string>{"Mission 9: 5"}));
}

TEST_F(ProfileWriteTest, OutsideAnArrayOrTheStoreNothingIsStored) {
    // The array has 14 entries, 0 to 13, so 14 and -1 are the nearest indexes outside it on either
    // side; both writes are dropped without a log line.
    G::Write(G::MissionValue, 14, 1);
    G::Write(G::MissionValue, -1, 1);
    EXPECT_FALSE(store().has("MissionValue14"));
    EXPECT_TRUE(eng::log().lines().empty());
    G::Write(G::RoundCount, 4);  // lives only while the game runs
    EXPECT_EQ(G::RoundCount, 4);
    EXPECT_FALSE(store().has("RoundCount"));
}

// A stored profile comes back whole after a reset and a load.
TEST_F(ProfileWriteTest, WrittenFieldsComeBackAfterResetAndLoad) {
    G::Write(G::Nickname, "Oda");
    G::Write(G::Diamond, 12);
    G::Write(G::isOpenedSkins, 9, 1);
    // The reset touches the fields and leaves the store alone, which is what lets the load below
    // bring the values back.
    G::ResetToDefaults();
    EXPECT_EQ(G::Nickname, "Player");
    EXPECT_EQ(G::isOpenedSkins[9], 0);
    G::LoadProfile();
    EXPECT_EQ(G::Nickname, "Oda");
    EXPECT_EQ(G::Diamond, 12);
    EXPECT_EQ(G::isOpenedSkins[9], 1);
}

// Counts that would pass the int limits stop there: a wrapped sum would turn a rich player's coins
// negative.
TEST_F(ProfileWriteTest, SumsStopAtTheIntLimits) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int start, amount, expected;
    };
    // The first sum would pass the maximum by 5 and the third the minimum by 4. In the last case
    // the store still holds the minimum from the case before, so finding the maximum there shows
    // that adding 0 stores the value too.
    for (const Case c :
         {Case{kMax - 5, 10, kMax}, Case{100, -30, 70}, Case{kMin + 1, -5, kMin}, Case{kMax, 0, kMax}}) {
        Qel_GlobalData::Coin = c.start;
        Qel_GlobalData::Add(Qel_GlobalData::Coin, c.amount);
        EXPECT_EQ(Qel_GlobalData::Coin, c.expected) << c.start << " + " << c.amount;
        EXPECT_EQ(store().getInt("Coin"), c.expected);
        Qel_GlobalData::MissionValue[5] = c.start;
        Qel_GlobalData::Add(Qel_GlobalData::MissionValue, 5, c.amount);
        EXPECT_EQ(store().getInt("MissionValue5"), c.expected);
    }
}

}  // namespace
