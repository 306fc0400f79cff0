#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using app::FramePacer;
using namespace std::chrono_literals;

double hz(FramePacer::Clock::duration d) { return d.count() == 0 ? 0 : 1.0 / std::chrono::duration<double>(d).count(); }

TEST(FramePacer, FrameLengthByRunAndWindowState) {
    struct Case {
        const char* what;
        FramePacer::Settings settings;
        bool visible;
        double refresh;
        double expectedHz;  // 0: not held back
    };
    const Case cases[] = {
        {"a window on a 60 Hz display", {}, true, 60, 60},
        {"a window on a 144 Hz display", {}, true, 144, 144},
        {"a display that does not say (software renderer)", {}, true, 0, 60},
        {"a minimised window", {}, false, 144, 4},
        {"vsync off or headless", {true, false}, true, 60, 0},
        {"vsync off, minimised", {true, false}, false, 60, 0},
        {"a recorded session on a 144 Hz display", {false, true}, true, 144, 60},
        {"a recorded session, minimised", {false, true}, false, 144, 60},
    };
    for (const Case& c : cases) {
        FramePacer p(c.settings);
        EXPECT_NEAR(hz(p.interval(c.visible, c.refresh)), c.expectedHz, 0.01) << c.what;
    }
}

TEST(FramePacer, DeadlinesFollowOnAndRestartAfterAStall) {
    FramePacer p({});
    const auto t0 = FramePacer::Clock::time_point{} + 10s;
    const auto step = p.interval(true, 50);  // 20 ms
    auto d1 = p.next(t0, true, 50);
    EXPECT_EQ(d1, t0 + step);
    // A frame that took a little longer than its time does not push the schedule back.
    auto d2 = p.next(d1 + 3ms, true, 50);
    EXPECT_EQ(d2, d1 + step);
    // A long stall (a second) starts again from now rather than running frames back to back.
    auto late = d2 + 1s;
    EXPECT_EQ(p.next(late, true, 50), late + step);
}

}  // namespace
