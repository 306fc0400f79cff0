#pragma once
#include <functional>
#include <optional>

namespace eng {

// What the frame loop drives: one frame at a time until a frame gives the exit code, then the end.
struct FrameLoopSteps {
    std::function<std::optional<int>()> frame;
    std::function<int(int)> finish;
    // Fixed-step frames that wait for nothing (a headless run): as many as the machine allows.
    bool fixedStep = false;
};

// Runs the frames. On the desktop it returns the exit code once the run has ended; in the browser the
// page's animation frames run them after this returns (with 0), and the end is shown in the page.
int runFrameLoop(FrameLoopSteps steps);

// A run that ended before its first frame (bad options, bad content): the desktop's process exit says
// so by itself; the page shows the code. Returns `code`.
int endRunEarly(int code);

}  // namespace eng
