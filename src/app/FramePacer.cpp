#include "app/FramePacer.h"

#include <thread>

namespace app {

namespace {
FramePacer::Clock::duration period(double hz) {
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}
}  // namespace

FramePacer::Clock::duration FramePacer::interval(bool visible, double refreshHz) const {
    if (settings_.unlimited) return Clock::duration::zero();
    // A recorded frame is 1/60 s of game time, so it lasts 1/60 s, seen or not, to keep real time.
    if (settings_.fixedStep) return period(kFallbackHz);
    if (!visible) return period(kHiddenHz);
    // Refresh rates below 30 Hz are not a real display's answer; take the fallback.
    return period(refreshHz >= 30 ? refreshHz : kFallbackHz);
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now, bool visible, double refreshHz) {
    const Clock::duration step = interval(visible, refreshHz);
    if (step == Clock::duration::zero()) return now;
    if (!started_ || now > deadline_ + step) {
        started_ = true;
        deadline_ = now;
    }
    deadline_ += step;
    return deadline_;
}

void FramePacer::wait(bool visible, double refreshHz) {
    const Clock::time_point until = next(Clock::now(), visible, refreshHz);
    if (until > Clock::now()) std::this_thread::sleep_until(until);
}

}  // namespace app
