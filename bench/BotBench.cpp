#include <benchmark/benchmark.h>

#include "bench/BattleScene.h"
#include "bots/Qel_EnemyController.h"
#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"

namespace {

// The battle scene with `count` bots brought into the player's area, kept alive so they go on
// choosing targets, running and fighting for as long as the benchmark runs.
void BM_BattleFrameWithBots(benchmark::State& state) {
    auto& e = eng::engine();
    bench::loadBattleScene();
    eng::Scene& scene = *e.scene();
    auto* gm = scene.findComponent<Qel_GameManager>();
    gm->SessionTime = 50;  // pistols
    gm->falseDeadTimer = 1e9f;
    for (int i = 0; i < state.range(0); ++i) gm->SpawnBot(gm->currentLevels.get(), 1);
    e.runFrame(1.f / 60);
    auto keepAlive = [&] {
        for (auto* bot : scene.findComponents<Qel_EnemyController>()) bot->Health = 1e9f;
    };
    for (int i = 0; i < 30; ++i) e.runFrame(1.f / 60);
    int n = 0;
    for (auto _ : state) {
        if (++n % 60 == 0) keepAlive();
        e.runFrame(1.f / 60);
    }
    state.counters["bots"] = static_cast<double>(gm->AllBots.size());
    e.reset();
}
BENCHMARK(BM_BattleFrameWithBots)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
