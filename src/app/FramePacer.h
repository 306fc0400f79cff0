#pragma once
#include <chrono>

namespace app {

// How long a windowed frame lasts at least: at most the display's refresh (60 Hz when the display
// does not say, or vsync is not honoured, as on a software renderer), a few frames a second while the
// window is minimised or hidden, and exactly 1/60 s for a recorded session (seen or not), whose frames
// keep that fixed time and so play at real time. Headless runs and --vsync off are not held back at all.
// The loop calls wait() once per frame, after drawing; the rest of the loop knows nothing of pacing.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    struct Settings {
        bool unlimited = false;  // headless, or --vsync off
        bool fixedStep = false;  // a recorded session: every frame is 1/60 s of game time
    };
    static constexpr double kFallbackHz = 60;
    static constexpr double kHiddenHz = 4;

    explicit FramePacer(Settings s) : settings_(s) {}

    // The shortest frame for a window in this state; zero when frames are not held back.
    Clock::duration interval(bool visible, double refreshHz) const;
    // When the frame that has just been drawn at `now` may be followed by the next one. Deadlines
    // follow on from each other so short sleeps do not add up to a slower rate; after a long stall
    // (a frame far over its time) the schedule starts again from now instead of rushing to catch up.
    Clock::time_point next(Clock::time_point now, bool visible, double refreshHz);
    // Sleeps until next(...).
    void wait(bool visible, double refreshHz);

  private:
    Settings settings_;
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace app
