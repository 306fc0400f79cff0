#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzInputs.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// Inputs that once crashed the game or drove it into undefined behaviour, replayed through the fuzz
// targets' own code. Passing means no abort; under the sanitize preset it also means no report.
class FuzzRegression : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        eng::engine().reset();
        store_ = fs::temp_directory_path() / ("redazev-fuzz-replay-" + std::to_string(::getpid()));
        fuzzinputs::prepareEngine(store_);
    }
    void TearDown() override {
        eng::engine().reset();
        fs::remove_all(store_);
    }
    fs::path store_;
};

TEST_P(FuzzRegression, SavedInputsRunCleanly) {
    const std::string target = GetParam();
    const auto run = target == "SceneFuzz"    ? fuzzinputs::loadSceneInput
                     : target == "ScriptFuzz" ? fuzzinputs::runScriptInput
                                              : fuzzinputs::parseCommandLineInput;
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(REDAZEV_TEST_DATA) / "fuzz" / target)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::Values("SceneFuzz", "ScriptFuzz", "CommandLineFuzz"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
