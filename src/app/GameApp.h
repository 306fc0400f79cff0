#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// Exit codes of the binary.
enum ExitCode { kOk = 0, kBadArguments = 2, kBadContent = 3, kScriptStepFailed = 4 };

// The game's assets, found from the binary's own folder: an installed copy (PREFIX/share/redazev/assets
// from PREFIX/bin), else the `assets` link a build writes beside its binary. No path of the machine that
// built it is kept in the binary.
std::filesystem::path findAssets();

// The scenes of the build list whose scene file is present, in build order: the names --scene accepts.
std::vector<std::string> loadableScenes(const std::filesystem::path& assets);

// Sets up the engine's services from the options, runs the frame loop and writes the dump and screenshot.
int runGame(const Options& options);

}  // namespace app
