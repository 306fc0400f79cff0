/*
 * Checks a calendar clock that is set from ISO text, moved by seconds and read back as text,
 * calendar fields or a count of seconds since 1970. Most cases put a clock at a known time first,
 * so the results don't depend on when the test runs. The last test drives the clock from a fake
 * time source: tick() follows that source until set() succeeds, and from then on counts the frame
 * time it is given.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/LocalClock.h"

namespace {

TEST(LocalClockTest, ParsesGoodTextAndRejectsBad) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2024-02-29T23:59:59", true},  {"2000-01-01T00:00:00", true},   {"1970-01-01T00:00:00", true},
        {"2023-02-29T10:00:00", false},  // not a leap year
        {"1900-02-29T10:00:00", false},  // century rule
        {"2024-13-01T00:00:00", false}, {"2024-00-10T00:00:00", false},  {"2024-04-31T00:00:00", false},
        {"2024-01-00T00:00:00", false}, {"2024-01-01T24:00:00", false},  {"2024-01-01T00:60:00", false},
        {"2024-01-01T00:00:60", false}, {"2024-01-01 00:00:00", false},  {"2024-1-01T00:00:00", false},
        {"2024-01-01T00:00", false},    {"2024-01-01T00:00:00Z", false}, {"", false},
        {"abcd-01-01T00:00:00", false}, {"2024-01-01T0a:00:00", false},  {"0000-01-01T00:00:00", false},
    };
    for (const Case& c : cases) {
        eng::LocalClock clock;
        // A known reading goes in first, so a rejected text can be shown to leave the clock as it
        // was instead of half changed.
        ASSERT_TRUE(clock.set("2001-02-03T04:05:06"));
        EXPECT_EQ(clock.set(c.text), c.ok) << c.text;
        EXPECT_EQ(clock.isoText(), c.ok ? c.text : "2001-02-03T04:05:06") << c.text;
    }
}

TEST(LocalClockTest, AdvanceCrossesDayMonthYearAndLeapDay) {
    struct Case {
        const char* from;
        double seconds;
        const char* to;
    };
    const Case cases[] = {
        {"2024-01-31T23:59:59", 1, "2024-02-01T00:00:00"},
        {"2024-02-28T12:00:00", 86400, "2024-02-29T12:00:00"},
        {"2023-02-28T12:00:00", 86400, "2023-03-01T12:00:00"},
        {"2023-12-31T23:00:00", 3600, "2024-01-01T00:00:00"},
        {"2024-03-01T00:00:00", -1, "2024-02-29T23:59:59"},
        {"2024-01-01T00:00:00", 366.0 * 86400, "2025-01-01T00:00:00"},
        {"1970-01-01T00:00:00", -1, "1969-12-31T23:59:59"},
    };
    for (const Case& c : cases) {
        eng::LocalClock clock;
        ASSERT_TRUE(clock.set(c.from));
        const int64_t start = clock.epochSeconds();
        clock.advance(c.seconds);
        EXPECT_EQ(clock.isoText(), c.to) << c.from << " + " << c.seconds;
        // The difference is checked apart from the text, so the count must agree with the calendar
        // on both sides of 1970: the last case goes from 0 to -1.
        EXPECT_EQ(clock.epochSeconds() - start, static_cast<int64_t>(c.seconds));
    }
}

TEST(LocalClockTest, FrameStepsAddUpWithoutDrift) {
    eng::LocalClock clock;
    ASSERT_TRUE(clock.set("2024-06-01T00:00:00"));
    // 1/60 has no exact binary value, so 216,000 additions may end just short of 3600 and read
    // 00:59:59. The fraction must carry over between calls, or steps this small would never move
    // the clock.
    for (int frame = 0; frame < 60 * 3600; ++frame) clock.advance(1.0 / 60.0);
    // An hour of frames lands on the hour (give or take the last partial second).
    const auto t = clock.now();
    const int seconds = t.hour * 3600 + t.minute * 60 + t.second;
    EXPECT_GE(seconds, 3599);
    EXPECT_LE(seconds, 3600);
}

TEST(LocalClockTest, CalendarFields) {
    struct Case {
        const char* text;
        int dayOfWeek;
        int dayOfYear;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00", 4, 1},   {"2024-01-07T10:00:00", 0, 7},  // a Sunday
        {"2024-02-29T00:00:00", 4, 60},  {"2024-12-31T23:59:59", 2, 366},
        {"2023-12-31T00:00:00", 0, 365}, {"1969-12-31T12:00:00", 3, 365},
    };
    for (const Case& c : cases) {
        eng::LocalClock clock;
        ASSERT_TRUE(clock.set(c.text));
        const auto t = clock.now();
        EXPECT_EQ(t.dayOfWeek, c.dayOfWeek) << c.text;
        EXPECT_EQ(t.dayOfYear, c.dayOfYear) << c.text;
    }
    eng::LocalClock clock;
    ASSERT_TRUE(clock.set("2024-05-06T07:08:09"));
    const auto t = clock.now();
    // Packs the fields into one number, so a single comparison covers them and a swapped month and
    // day would show.
    EXPECT_EQ((t.year * 100 + t.month) * 100 + t.day, 20240506);
    EXPECT_EQ((t.hour * 100 + t.minute) * 100 + t.second, 70809);
    // The text is counted as it stands, with no time zone offset: 19849 days * 86400 + 25689
    // seconds for 07:08:09. The constant therefore holds on a machine in any zone.
    EXPECT_EQ(clock.epochSeconds(), 1714979289);
}

TEST(LocalClockTest, StartsAtSystemLocalTime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const eng::LocalClock clock;
    const auto t = clock.now();
    // tm_year counts from 1900 and tm_yday from 0, hence the offsets; tm_wday already has Sunday
    // as 0.
    EXPECT_EQ(t.year, local.tm_year + 1900);
    EXPECT_EQ(t.dayOfYear, local.tm_yday + 1);
    EXPECT_EQ(t.dayOfWeek, local.tm_wday);
}

// A suspend or a clock change while the game runs: the game's time follows the system's, backwards
// too, keeping the moves a script made; once set, the clock runs on frame time alone.
TEST(LocalClockTest, FollowsTheSystemUntilSet) {
    int64_t wall = 1'000'000;
    // The source captures wall by reference, so each change below is what the next tick() reads.
    eng::LocalClock clock([&wall] { return wall; });
    ASSERT_TRUE(clock.followsSystem());
    clock.tick(1.0 / 60);
    EXPECT_EQ(clock.epochSeconds(), 1'000'000);
    wall += 8 * 3600;  // a night asleep
    clock.tick(1.0 / 60);
    EXPECT_EQ(clock.epochSeconds(), 1'000'000 + 8 * 3600);
    wall -= 2 * 86400;  // set back two days
    clock.tick(1.0 / 60);
    EXPECT_EQ(clock.epochSeconds(), 1'000'000 + 8 * 3600 - 2 * 86400);
    clock.advance(60);  // a script's "clock +60"
    wall += 1;
    clock.tick(1.0 / 60);
    // The script's 60 seconds stay as an offset on top of the system time, and the wall moved by
    // 1, which makes 61.
    EXPECT_EQ(clock.epochSeconds(), 1'000'000 + 8 * 3600 - 2 * 86400 + 61);

    ASSERT_TRUE(clock.set("2026-03-10T12:00:00"));
    const int64_t at = clock.epochSeconds();
    wall += 3600;
    for (int i = 0; i < 60; ++i) clock.tick(1.0 / 60);
    // The hour added to wall no longer counts; 60 ticks of 1/60 second give the one second
    // expected.
    EXPECT_EQ(clock.epochSeconds(), at + 1);
}

}  // namespace
