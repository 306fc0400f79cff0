#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line of the `redazev` binary.
struct Options {
    std::string scene = "Main";
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::vector<std::pair<std::string, int>> setInts;
    std::vector<std::pair<std::string, float>> setFloats;
    std::vector<std::pair<std::string, std::string>> setTexts;
    std::string clock;
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string record;  // write the session as a replayable script
    bool autoplay = false;
    bool dev = false;  // developer keys (always on in a debug build)
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;  // wait for the display's refresh
    bool screenChosen = false;  // --window or --fullscreen was given (or a script's recorded screen)
    bool emptyStore = false;    // a recorded session's store must start empty (its `set` lines are all of it)
};

struct ParseResult {
    Options options;
    int exitCode = -1;    // >= 0: stop now with this code (help, version, bad arguments)
    std::string message;  // what to print when stopping
};

// `scenes` are the scene names the build can load, listed in the help of --scene.
ParseResult parseOptions(int argc, char** argv, const std::vector<std::string>& scenes = {});
std::string defaultDataDir();

}  // namespace app
