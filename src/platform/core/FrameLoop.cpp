/*
 * Runs frames until one yields a code, even 0, then returns finish's result.
 */
#include "platform/core/FrameLoop.h"

namespace eng {

int runFrameLoop(FrameLoopSteps steps) {
    for (;;)
        if (auto code = steps.frame()) return steps.finish(*code);
}

int endRunEarly(int code) {
    return code;
}

}  // namespace eng
