#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/SoftwareFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "profile/Qel_GlobalData.h"

namespace {

// The menu scene as a player sees it after a match: the main page up (or, with `flags`, the flag
// list with all its flags open over it), on a store of its own.
void openMenu(bool flags) {
    static const auto dir =
        std::filesystem::temp_directory_path() / ("redazev-bench-menu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    eng::setScreenSize({1280, 720});
    auto& engine = eng::engine();
    engine.reset();
    engine.openStore(dir / "redazev.db");
    Qel_GlobalData::ResetToDefaults();
    Qel_GlobalData::isFirstGame = false;
    engine.readBuildList();
    engine.loadSceneNow("Main");
    for (int i = 0; i < 40; ++i) engine.runFrame(1.f / 60);  // past the fade-in
    if (flags) {
        engine.scene()->find("Canvas/MainWindow")->setActive(false);
        engine.scene()->find("Canvas/SelectFlagWindow")->setActive(true);
        for (int i = 0; i < 30; ++i) engine.runFrame(1.f / 60);
    }
}

void BM_MenuPageFrameHeadless(benchmark::State& state) {
    openMenu(state.range(0) != 0);
    for (auto _ : state) eng::engine().runFrame(1.f / 60);
    eng::engine().reset();
}
BENCHMARK(BM_MenuPageFrameHeadless)->Arg(0)->Arg(1)->ArgName("flagList")->Unit(benchmark::kMicrosecond);

void BM_MenuPageFrameDrawnSoftware(benchmark::State& state) {
    bool flags = state.range(0) != 0;
    bench::runDrawnSoftware(state, [flags] { openMenu(flags); });
}
BENCHMARK(BM_MenuPageFrameDrawnSoftware)->Arg(0)->Arg(1)->ArgName("flagList")->Unit(benchmark::kMillisecond);

}  // namespace
