#include <benchmark/benchmark.h>

#include "bench/BattleScene.h"
#include "match/Qel_GameManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"

namespace {

// A route across the whole island on the battle scene's own map, from the corner box A1 to the
// opposite corner D4, drawn and cleared again: what a tap on the map costs.
void BM_RouteAcrossTheIsland(benchmark::State& state) {
    auto& e = eng::engine();
    bench::loadBattleScene();
    e.runFrame(1.f / 60);
    eng::Scene& scene = *e.scene();
    auto* finder = scene.findComponent<Qel_PathManager>();
    auto dot = [&](const char* box) {
        return scene.find(std::string("Navigator/MiniMap/Window/Map/") + box)->child(0)->child(0)->position();
    };
    const eng::Vec3 from = dot("A1"), to = dot("D4");
    size_t boxes = 0;
    for (auto _ : state) {
        finder->Player->setPosition(from);
        finder->TargetVectorPos({to.x, to.y});
        boxes = finder->CurBox.size();
        finder->AllClear();
        scene.runDestroys();
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    e.reset();
}
BENCHMARK(BM_RouteAcrossTheIsland)->Unit(benchmark::kMicrosecond);

}  // namespace
