#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One step of a script file.
struct ScriptStep {
    enum class Kind {
        Frames, Wait, Tap, Touch, Stick, Key, Send, Clock, Dump, Quit,
        // Session steps (see SessionSteps.h)
        Seed, ClockAt, Window, Scene, Set, Autoplay, Pad, Fullscreen, Store
    };
    Kind kind;
    int line = 0;
    std::string source;  // the line as written, without its comment
    std::vector<std::string> args;
    double number = 0;   // frames, seconds, clock offset, touch x
    double number2 = 0;  // touch y
    int id = 0;          // touch id
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "script.txt:3: ..." when a line is bad
};

ScriptParse parseScript(const std::string& text, const std::string& fileName);
ScriptParse loadScript(const std::filesystem::path& file);

// What the runner needs from the game. Unset hooks make their steps fail with a clear message.
struct ScriptHooks {
    std::function<std::string(const std::string& path)> tap;  // "" when done
    std::function<std::string(const std::string& stick, const std::string& dir)> stick;
    std::function<std::string(const std::string& file)> dump;  // "" when written
    // Told of every step as it is carried out (a session recorder keeps the ones that act beside
    // the input queue).
    std::function<void(const ScriptStep& step)> carriedOut;
};

// Runs the steps in order; each waits for the previous one. Called once a frame, before the frame.
class ScriptRunner {
  public:
    ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks);
    // Carries out every step that is due now. Returns an error text for a step that failed.
    std::optional<std::string> beforeFrame();
    bool finished() const { return next_ >= steps_.size() && waitFrames_ <= 0 && !waitingTime_; }
    bool quitRequested() const { return quit_; }
    // The exit code for the error beforeFrame returned.
    int failCode() const { return failCode_; }

  private:
    std::optional<std::string> run(const ScriptStep& s);
    std::vector<ScriptStep> steps_;
    ScriptHooks hooks_;
    size_t next_ = 0;
    long waitFrames_ = 0;
    bool waitingTime_ = false;
    double waitUntil_ = 0;
    bool quit_ = false;
    int failCode_ = 4;  // kScriptStepFailed: a step that could not be carried out
};

}  // namespace app
