#pragma once
#include "app/Options.h"

namespace app {

// Exit codes of the binary.
enum ExitCode { kOk = 0, kBadArguments = 2, kBadContent = 3, kScriptStepFailed = 4 };

// Sets up the engine's services from the options, runs the frame loop and writes the dump and screenshot.
int runGame(const Options& options);

}  // namespace app
