// libFuzzer entry for fuzzinputs::runScriptInput (see FuzzInputs.h).
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store goes in the system's temporary folder, so fuzzing does not write to the player's
    // own data folder.
    fuzzinputs::prepareEngine(std::filesystem::temp_directory_path() / "redazev-fuzz-store");
    return 0;
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinputs::runScriptInput(data, size);
    return 0;
}
