#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/core/Math.h"

namespace eng {
class Engine;
class Input;
}  // namespace eng

namespace app {

// Writes a session as a script (--record FILE): its set-up (seed, clock, screen, scene, the whole
// store), then every frame's input (touches and the mouse, keys and typed text, the gamepad's sticks,
// window resizes, and the script steps that act beside the input queue), and a closing quit. Replayed
// with `--headless --script FILE` it reaches the same end state.
class SessionRecorder {
  public:
    // Null, with `error` set, when the file cannot be written.
    static std::unique_ptr<SessionRecorder> open(const std::string& file, std::string& error);

    void writeSetUp(const Options& options, eng::Engine& engine);
    // A script step carried out before the coming frame.
    void carriedOut(const ScriptStep& step);
    // After each frame: the events the frame took and what changed outside the event queue.
    void afterFrame(eng::Engine& engine);
    // The frames since the last line and the closing quit; false when the file could not be written.
    bool finish();

  private:
    explicit SessionRecorder(std::ofstream out) : out_(std::move(out)) {}
    void line(const std::string& text);  // a line for the coming frame

    std::ofstream out_;
    long framesDone_ = 0, framesWritten_ = 0;
    eng::Vec2 screen_{}, sticks_[2]{};
    bool padConnected_ = false;
};

}  // namespace app
