#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using nlohmann::json;

// 200 dynamic boxes in a 20 x 10 grid above a floor, as a scene document.
json fallingBoxes() {
    json objects = json::array();
    objects.push_back({{"name", "Floor"},
                       {"tag", "Floor"},
                       {"components", {{{"type", "BoxCollider2D"}, {"size", {40, 1}}}}}});
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 20; ++col)
            objects.push_back(
                {{"name", "Box"},
                 {"position", {-10.45 + col * 1.1, 1.5 + row * 1.1}},
                 {"components", {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}});
    return {{"objects", objects}};
}

// One frame holding exactly one physics step, over the whole fall and settling of the pile (the scene is
// loaded again every 150 frames, outside the timing).
void BM_PhysicsFrame200Boxes(benchmark::State& state) {
    auto& engine = eng::engine();
    engine.reset();
    const json doc = fallingBoxes();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 150 == 0) {
            state.PauseTiming();
            engine.loadSceneDocument("Bench", doc);
            state.ResumeTiming();
        }
        engine.runFrame(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(engine.scene()->system<eng::PhysicsWorld>().bodyCount());
    engine.reset();
}
BENCHMARK(BM_PhysicsFrame200Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
