/*
 * Turns each timed wait into an absolute deadline, or the current frame number, stored in the
 * routine's promise, where the scheduler's later passes compare it with the clock.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::GameTime, gameTime().time + seconds, 0};
}

void WaitUnscaled::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::UnscaledTime, gameTime().unscaledTime + seconds, 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::Frame, 0, gameTime().frame};
}

}  // namespace eng
