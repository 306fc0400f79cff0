#include <benchmark/benchmark.h>

#include "bench/SoftwareFrames.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace {

// One frame of the sandbox showcase without drawing, as a headless run steps it.
void BM_SandboxFrameHeadless(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    auto& engine = eng::engine();
    engine.reset();
    engine.readBuildList();
    engine.loadSceneNow("Sandbox");
    for (auto _ : state) engine.runFrame(1.f / 60);
    engine.reset();
}
BENCHMARK(BM_SandboxFrameHeadless)->Unit(benchmark::kMicrosecond);

// The same frame stepped and drawn into a 1280x720 software renderer, as the window does.
void BM_SandboxFrameDrawnSoftware(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    bench::runDrawnSoftware(state, [] {
        auto& engine = eng::engine();
        engine.reset();
        engine.readBuildList();
        engine.loadSceneNow("Sandbox");
    });
}
BENCHMARK(BM_SandboxFrameDrawnSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
