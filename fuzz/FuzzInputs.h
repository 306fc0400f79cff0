#pragma once
// What each fuzz target does with one input; the normal test suite replays saved inputs through the
// same functions (tests/data/fuzz/<target>/), so a fixed crash stays fixed.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzzinputs {

// A headless engine on the source tree's assets, its store in `storeDir`.
void prepareEngine(const std::filesystem::path& storeDir);

// Scene and template files: any bytes either load or end in a content error.
void loadSceneInput(const uint8_t* data, size_t size);
// Scripts: any text is refused with a line number, or its steps run on the sandbox scene for a second.
void runScriptInput(const uint8_t* data, size_t size);
// The command line, one argument per NUL-separated piece: it parses, or says why not.
void parseCommandLineInput(const uint8_t* data, size_t size);

}  // namespace fuzzinputs
