#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench/BattleScene.h"
#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/WindowBackend.h"

namespace {

// The battle frame with four bots, stepped and drawn through the game window's own backend at
// 1280x720 (the renderer it picks, present included, no vsync wait). Needs a display (run the
// benchmarks under xvfb-run); skipped without one.
void BM_BattleFrameDrawnInWindow(benchmark::State& state) {
    std::unique_ptr<eng::WindowBackend> window;
    try {
        eng::WindowOptions options;
        options.vsync = false;
        window = std::make_unique<eng::WindowBackend>(options);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto& e = eng::engine();
    eng::Scene& scene = bench::loadBattleScene();
    auto* gm = scene.findComponent<Qel_GameManager>();
    gm->SessionTime = 50;
    gm->falseDeadTimer = 1e9f;
    gm->SpawnBot(gm->currentLevels.get(), 4);
    for (int i = 0; i < 30; ++i) {
        e.runFrame(1.f / 60);
        window->draw(*e.scene());
    }
    for (auto _ : state) {
        window->pumpEvents();
        e.runFrame(1.f / 60);
        window->draw(*e.scene());
    }
    e.reset();
    window.reset();
}
BENCHMARK(BM_BattleFrameDrawnInWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
