// A week of launches of the game binary, one a day on the engine's clock, each driven by its script in
// days/: matches, missions and their chest, an owned chest, the calendar's seven days and two timed
// videos watched through the desktop host. Each day's dump is checked against what the day pays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunBinary.h"

namespace {

using nlohmann::json;

const std::string kDays = std::string(REDAZEV_TOOLS_DIR) + "/../tests/progression/days/";

class ProgressionDaysRun : public ::testing::Test {
protected:
    void SetUp() override { dir_ = apptest::freshDir("progression-days"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // One launch on 2026-03-(2 + day) at 10:00; returns its final dump.
    json launch(int day, const std::string& extra = "") {
        const auto dump = dir_ / ("day" + std::to_string(day) + ".json");
        char clock[32];
        std::snprintf(clock, sizeof clock, "2026-03-%02dT10:00:00", 2 + day);
        const auto r = apptest::runRedazev("--headless --seed 11 --data-dir " + dir_.string() + " --clock " + clock +
                                           " --script " + kDays + "day" + std::to_string(day) + ".txt --dump " +
                                           dump.string() + " " + extra);
        EXPECT_EQ(r.code, 0) << "day " << day << ": " << r.output;
        return json::parse(apptest::readFile(dump));
    }
    static int stored(const json& d, const std::string& key) {
        return d["store"].contains(key) ? d["store"][key]["value"].get<int>() : -999;
    }
    static bool logged(const json& d, const std::string& line) {
        for (auto& l : d["log"])
            if (l == line) return true;
        return false;
    }

    std::filesystem::path dir_;
};

TEST_F(ProgressionDaysRun, AWeekOfMenuVisitsPaysWhatEachDayPromises) {
    // A finished tutorial, and every counter at its goal so that the first day's missions can be claimed.
    std::string first = "--set-int TutorialStage=3";
    const int goals[] = {5, 15, 45, 5, 1, 100, 1, 1, 5, 5, 5, 5, 3, 5};
    for (int m = 0; m < 14; ++m) first += " --set-int MissionValue" + std::to_string(m) + "=" + std::to_string(goals[m]);
    const json d0 = launch(0, first);
    EXPECT_EQ(stored(d0, "OpenedDays0"), 1);
    EXPECT_EQ(stored(d0, "isCompliteMission0"), 1);
    EXPECT_EQ(stored(d0, "isCompliteMission1"), 1);
    EXPECT_EQ(stored(d0, "CountDayliStars"), 40);
    EXPECT_EQ(stored(d0, "CountWeekStars"), 40);
    EXPECT_EQ(stored(d0, "isOpenedChest0"), 1);  // the mission chest of 30 stars
    EXPECT_EQ(stored(d0, "isOpenedChest1"), -999);
    // Chests of kind 0: one at first, one from day 0, one from the first video. Kind 1 was opened.
    EXPECT_EQ(stored(d0, "ChestCount0"), 3);
    EXPECT_EQ(stored(d0, "ChestCount1"), 0);
    EXPECT_EQ(stored(d0, "countReward"), 1);
    EXPECT_EQ(stored(d0, "isAddTime"), 1);  // the five-minute countdown runs
    EXPECT_TRUE(logged(d0, "ship1"));
    // Two claims (20 coins) and six chest cards of kinds 0 and 1 paid coins or gems.
    const int paid0 = stored(d0, "Coin") - 100 - 20 + stored(d0, "Diamond") * 1;
    EXPECT_GE(paid0, 6) << "six cards paid at least one each";
    EXPECT_FLOAT_EQ(d0["store"]["ExpPlayer"]["value"].get<float>(), 0.6f);
    for (auto key : {"Day", "DayMission", "DayMissionWeek"}) EXPECT_EQ(stored(d0, key), 2) << key;

    const json d1 = launch(1, "--autoplay");
    EXPECT_EQ(d1["scene"], "Main");  // back from the match
    EXPECT_EQ(stored(d1, "OpenedDays1"), 1);
    EXPECT_EQ(stored(d1, "ChestCount0"), 3 + 2 + 1);  // day 1 gives two, the second video one
    EXPECT_EQ(stored(d1, "countReward"), 2);
    EXPECT_EQ(stored(d1, "MissionValue6"), 1);  // a match was played on this mission day
    EXPECT_EQ(stored(d1, "CountDayliStars"), 0);   // a new mission day
    EXPECT_EQ(stored(d1, "CountWeekStars"), 40);   // the same week
    EXPECT_EQ(stored(d1, "isOpenedChest0"), 0);    // the daily chests can be earned again
    EXPECT_EQ(stored(d1, "DayMission"), 3);
    EXPECT_EQ(stored(d1, "Day"), 2);  // the calendar keeps its start

    json prev = d1;
    for (int day = 2; day <= 6; ++day) {
        const json d = launch(day);
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(stored(d, "OpenedDays" + std::to_string(day)), 1);
        EXPECT_EQ(stored(d, "Coin") - stored(prev, "Coin"), day == 2 ? 350 : 0);
        EXPECT_EQ(stored(d, "Diamond") - stored(prev, "Diamond"), day == 4 ? 10 : 0);
        EXPECT_EQ(stored(d, "ChestCount2"), day >= 3 ? 1 : -999);
        EXPECT_EQ(stored(d, "ChestCount4"), day >= 5 ? 1 : -999);
        EXPECT_EQ(stored(d, "isOpenedSkins8"), day >= 6 ? 1 : -999);
        EXPECT_EQ(stored(d, "DayMission"), 2 + day);
        EXPECT_EQ(stored(d, "CountWeekStars"), 40);  // day 6 is still the first week
        EXPECT_EQ(stored(d, "Day"), 2);
        // The thirty-minute countdown ran out on day 2: ready, and counted once.
        EXPECT_EQ(stored(d, "countReward"), 3);
        EXPECT_EQ(stored(d, "isWaitRewarded"), 1);
        prev = d;
    }
    for (int day = 0; day < 7; ++day) EXPECT_EQ(stored(prev, "OpenedDays" + std::to_string(day)), 1);
    EXPECT_EQ(stored(prev, "ChestCount0"), 6);
}

}  // namespace
