// libFuzzer entry for fuzzinputs::parseCommandLineInput (see FuzzInputs.h).
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinputs::parseCommandLineInput(data, size);
    return 0;
}
