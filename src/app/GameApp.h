#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace eng {
class FrameBackend;
}

namespace app {

// Exit codes of the binary.
enum ExitCode { kOk = 0, kBadArguments = 2, kBadContent = 3, kScriptStepFailed = 4 };

// The game's assets, found from the binary's own folder: an installed copy (PREFIX/share/redazev/assets
// from PREFIX/bin), else the `assets` link a build writes beside its binary. No path of the machine that
// built it is kept in the binary.
std::filesystem::path findAssets();

// The scenes of the build list whose scene file is present, in build order: the names --scene accepts.
std::vector<std::string> loadableScenes(const std::filesystem::path& assets);

class FramePacer;
class ScriptRunner;
class SessionRecorder;

// One run of the game, from setting up the engine's services to writing the dump, a frame at a time,
// so that either the desktop's own loop or the browser's animation frames can drive it.
class GameRun {
  public:
    explicit GameRun(const Options& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Sets everything up and loads the first scene; the exit code when the run cannot start.
    std::optional<int> start();
    // One frame; the exit code once the run has ended (a limit, a quit, the script's end or a failure).
    std::optional<int> frame();
    // Writes the recording, screenshot and dump and drops the scene; returns the run's exit code.
    int finish(int code);

  private:
    std::optional<int> setUp();
    std::optional<int> step();
    int writeOutputs(int code);

    Options o_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<eng::FrameBackend> backend_;
    std::unique_ptr<FramePacer> pacer_;
    std::chrono::steady_clock::time_point last_;
    long frame_ = 0;
    bool contentFailed_ = false;
    bool finished_ = false;
};

// Sets up the engine's services from the options, runs the frame loop and writes the dump and screenshot.
int runGame(const Options& options);

// Whether the process ends as soon as the run is over, leaving the window, the sound device and the
// memory to the system instead of taking them down one by one (which took longer than a frame). All
// that is kept is written by then: the store commits every set as it is made. Sanitizer builds take
// everything down, so that they check it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kEndAtOnce = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kEndAtOnce = false;
#else
inline constexpr bool kEndAtOnce = true;
#endif
#else
inline constexpr bool kEndAtOnce = true;
#endif

}  // namespace app
