#include "progression/Qel_DayliReward.h"

#include "progression/DayClock.h"
#include "tests/progression/MenuFixture.h"

namespace {

using G = Qel_GlobalData;
using menu_test::MenuFixture;

class DailyTest : public MenuFixture {
protected:
    Qel_DayliReward& daily() { return comp<Qel_DayliReward>("Menu"); }
    std::string countdown() { return text("Canvas/MainWindow/Time"); }
    // A new launch on the same store, `later` seconds on.
    void relaunch(double later) {
        G::ResetToDefaults();
        advance(later);
        startMenu();
    }
    // Lets the running countdown end and takes its reward through the host's answer.
    void watchVideo() {
        ASSERT_EQ(daily().isAddTime, 1);
        advance(static_cast<double>(daily().newRewardedTime - dayclock::now()));
        frames(2);  // the text follows one frame after the reward is marked ready
        ASSERT_EQ(countdown(), "Free chest!");
        daily().OpenVideoReward();
        at("Bridge").send("VideoHandleAds", std::string("1"));
        frames(1);  // the next countdown starts
    }
};

TEST_F(DailyTest, CountdownTextHasUnpaddedHours) {
    EXPECT_EQ(Qel_DayliReward::CountdownText(1, 5, 9), "1:05:09");
    EXPECT_EQ(Qel_DayliReward::CountdownText(19, 59, 0), "19:59:00");
}

TEST_F(DailyTest, TheFirstCountdownLastsFiveSecondsAndEveryWaitGrowsToTwentyHours) {
    G::TutorialStage = 3;
    startMenu();
    frames(1);
    EXPECT_EQ(countdown(), "0:00:05");
    EXPECT_EQ(storedInt("isAddTime"), 1);
    frames(60 * 4);
    EXPECT_EQ(countdown(), "0:00:01");
    frames(65);
    EXPECT_EQ(countdown(), "Free chest!");
    EXPECT_EQ(storedInt("isWaitRewarded"), 1);
    EXPECT_EQ(storedInt("countReward"), 1);
    const int expected[] = {5 * 60, 30 * 60, 2 * 3600, 20 * 3600, 20 * 3600, 20 * 3600};
    for (int wait : expected) {
        watchVideo();
        EXPECT_EQ(daily().newRewardedTime - dayclock::now(), wait);
        EXPECT_EQ(storedInt("isWaitRewarded"), 0);
    }
    EXPECT_EQ(storedInt("ChestCount0"), 1 + 6);
    EXPECT_EQ(storedInt("countReward"), 6);
    frames(1);
    EXPECT_EQ(countdown(), "20:00:00");
}

TEST_F(DailyTest, ACountdownThatEndedWhileTheMenuWasClosedIsReadyOnReturn) {
    startMenu();
    frames(1);
    watchVideo();  // now a five-minute wait
    at("Canvas/MainWindow").setActive(false);
    advance(3600);
    frames(2);
    EXPECT_EQ(daily().isWaitRewarded, 0);  // nothing runs while the main page is away
    at("Canvas/MainWindow").setActive(true);
    frames(1);
    EXPECT_EQ(daily().isWaitRewarded, 1);
    relaunch(60);
    frames(1);
    EXPECT_EQ(countdown(), "Free chest!");
}

TEST_F(DailyTest, ARunningCountdownSurvivesARestart) {
    startMenu();
    frames(1);
    watchVideo();
    watchVideo();  // thirty minutes from 12:00:05
    // Ten of the thirty minutes pass while the menu is closed, so 20 remain: the end is kept, not
    // the time left.
    relaunch(600);
    frames(1);
    EXPECT_EQ(countdown(), "0:20:00");
    EXPECT_EQ(daily().isAddTime, 1);
}

TEST_F(DailyTest, AStoredEndIsFoundAcrossTheEndOfAMonth) {
    struct Row {
        const char* now;
        int day, hour;
        const char* end;
    };
    // CountdownEnd gets a day of the month and a time but no month, so the month has to follow
    // from the current date. Day 1 seen on 31 March is 1 April, while day 28 seen on 2 April is 28
    // March.
    const Row rows[] = {
        {"2026-03-10T12:00:00", 10, 14, "2026-03-10T14:00:00"},  // later today
        {"2026-03-31T23:00:00", 1, 19, "2026-04-01T19:00:00"},   // ends tomorrow, in the next month
        {"2026-04-02T09:00:00", 28, 8, "2026-03-28T08:00:00"},   // ended last month
        {"2026-04-01T09:00:00", 31, 8, "2026-03-31T08:00:00"},   // a day April lacks
        {"2026-02-28T10:00:00", 30, 8, "2026-01-30T08:00:00"},
    };
    for (const auto& r : rows) {
        setClock(r.now);
        const int64_t got = Qel_DayliReward::CountdownEnd(r.day, r.hour, 0, 0, dayclock::now());
        // Moving the clock to the expected end and reading it back turns both sides into the same
        // kind of number; got is taken before the move.
        setClock(r.end);
        EXPECT_EQ(got, dayclock::now()) << r.now;
    }
}

TEST_F(DailyTest, SevenDaysOfTheCalendarPayTheirRewards) {
    G::TutorialStage = 3;
    // The stage is stored as well, because each relaunch resets the globals and reads it back.
    G::SaveInt("TutorialStage", 3);
    setClock("2026-03-10T09:00:00");
    for (int day = 0; day < 7; ++day) {
        if (day == 0) startMenu();
        if (day > 0) relaunch(24 * 3600);
        daily().ShowReward();
        ASSERT_TRUE(shown("Canvas/CalendarWindow")) << "day " << day;
        frames(1);
        auto& card = at("Canvas/CalendarWindow/Days").children()[day];
        EXPECT_TRUE(card->child(4)->activeSelf());
        daily().GetReward();
        daily().GetReward();  // a second press while it closes takes nothing more
        frames(60);
        EXPECT_FALSE(shown("Canvas/CalendarWindow"));
        EXPECT_TRUE(shown("Canvas/MainWindow/CalendarGlow"));
        EXPECT_EQ(storedInt(G::Key("OpenedDays", day)), 1);
    }
    EXPECT_EQ(storedInt("ChestCount0"), 1 + 1 + 2);
    // 100 coins from the fresh profile and 350 from the calendar.
    EXPECT_EQ(storedInt("Coin"), 450);
    EXPECT_EQ(storedInt("ChestCount2"), 1);
    EXPECT_EQ(storedInt("Diamond"), 10);
    EXPECT_EQ(storedInt("ChestCount4"), 1);
    EXPECT_EQ(storedInt("isOpenedSkins8"), 1);
    EXPECT_EQ(storedInt("Day"), 10);  // the calendar start never moved
    relaunch(24 * 3600);
    daily().ShowReward();
    EXPECT_FALSE(shown("Canvas/CalendarWindow"));  // the calendar is over
}

TEST_F(DailyTest, AMissedDayMovesTheStartToTodayAndShowsNothing) {
    G::TutorialStage = 3;
    G::SaveInt("TutorialStage", 3);
    startMenu();
    daily().ShowReward();
    daily().GetReward();  // day 0 taken on the 10th
    frames(60);
    relaunch(3 * 24 * 3600);  // the 13th, day 1 never taken
    // The 13th less the start on the 10th gives 3, but only day 0 was taken, so the run is broken.
    // ShowReward then moves the start instead of opening the window.
    EXPECT_EQ(daily().countDay, 3);
    daily().ShowReward();
    EXPECT_FALSE(shown("Canvas/CalendarWindow"));
    EXPECT_EQ(storedInt("Day"), 13);
    relaunch(24 * 3600);
    daily().ShowReward();
    EXPECT_EQ(daily().countDay, 1);  // day 0 stays taken: day 1 is offered
    EXPECT_TRUE(shown("Canvas/CalendarWindow"));
}

TEST_F(DailyTest, AClockSetBackBeforeTheStartBeginsTheCalendarToday) {
    startMenu();
    relaunch(-2 * 24 * 3600);
    // The stored start, the 10th, now lies ahead of the 8th. The launch itself rewrites it, so the
    // day count is 0 and not negative.
    EXPECT_EQ(daily().countDay, 0);
    EXPECT_EQ(storedInt("Day"), 8);
}

TEST_F(DailyTest, TheCalendarWaitsForTheTutorial) {
    startMenu();  // tutorial stage 0
    daily().ShowReward();
    EXPECT_FALSE(shown("Canvas/CalendarWindow"));
}

// After a missed day, or an absence past the calendar's end, the next untaken day is offered on the
// day after the calendar starts again (day 0 at once); once all seven days are taken it stays over.
TEST_F(DailyTest, AfterAGapTheNextUntakenDayIsOffered) {
    struct Case {
        const char* name;
        int taken;     // days 0 .. taken-1 taken
        int away;      // days from the calendar start to the return
        int atReturn;  // the day offered on the return, -1 for none
        int dayAfter;  // the day offered on the next day, -1 for none
    };
    for (const Case c :
         {Case{"day 4 missed", 4, 6, -1, 4}, Case{"two weeks away", 4, 14, -1, 4},
          Case{"two weeks away, nothing taken", 0, 14, 0, 0}, Case{"all taken", 7, 14, -1, -1}}) {
        G::ResetToDefaults();
        store().eraseAll();
        G::SaveInt("TutorialStage", 3);
        G::SaveInt("Day", 1), G::SaveInt("Month", 3), G::SaveInt("Year", 2026);
        for (int d = 0; d < c.taken; ++d) G::SaveInt(G::Key("OpenedDays", d), 1);
        setClock("2026-03-01T10:00:00");
        advance(c.away * 86400.0);
        for (int offered : {c.atReturn, c.dayAfter}) {
            startMenu();
            daily().ShowReward();
            EXPECT_EQ(shown("Canvas/CalendarWindow"), offered >= 0) << c.name;
            if (offered >= 0) EXPECT_EQ(daily().countDay, offered) << c.name;
            G::ResetToDefaults();
            advance(86400);
        }
    }
}

// The clock went back: a countdown whose end lies further ahead than its whole wait is not ready at
// once, at a start or while the game runs; it starts again from now.
TEST_F(DailyTest, AClockSetBackStartsTheCountdownAgainFromNow) {
    G::SaveInt("isAddTime", 1), G::SaveInt("countReward", 1);  // a five-minute wait
    G::SaveInt("DayReward", 13), G::SaveInt("Hour", 12), G::SaveInt("Minute", 5), G::SaveInt("Second", 0);
    startMenu();  // the 10th: the end on the 13th was written before the clock went back
    frames(2);
    EXPECT_EQ(daily().isWaitRewarded, 0);
    EXPECT_EQ(daily().newRewardedTime - dayclock::now(), 5 * 60);
    EXPECT_EQ(storedInt("DayReward"), 10);

    advance(-2 * 86400.0);  // while the menu runs
    frames(1);
    EXPECT_EQ(daily().isWaitRewarded, 0);
    EXPECT_EQ(daily().newRewardedTime - dayclock::now(), 5 * 60);
}

}  // namespace
