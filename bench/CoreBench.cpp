/*
 * Times loading a scene, stepping a frame of it, and copying and destroying one object. The scenes
 * are JSON documents built by sceneOf, whose components name Drifter by its registered type, so
 * loading and stepping both go through that component. The global engine is shared and reset after
 * each benchmark.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace {

// A small per-frame workload standing in for a game component: moves its object every frame.
class Drifter : public eng::Component {
    ENG_COMPONENT(Drifter)
  public:
    float speed = 1;
    eng::Ref<eng::Object> target;
    static void describe(eng::TypeBuilder<Drifter>& b) {
        // These names are the keys sceneOf writes for the component, so the two must change
        // together.
        b.field("speed", &Drifter::speed).field("target", &Drifter::target);
    }
    void update() override {
        auto p = object().localPosition();
        // Scaled by the frame's time: at speed 7 and a deltaTime of 1/60, an object moves about
        // 0.117 per frame.
        p.x += speed * eng::gameTime().deltaTime;
        object().setLocalPosition(p);
    }
};
ENG_REGISTER(Drifter)

nlohmann::json sceneOf(int count) {
    auto objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Each entry also has a child, so a count of 1000 makes 2000 objects. Speeds cycle from 1
        // to 7.
        objects.push_back({{"name", "O" + std::to_string(i)},
                           {"position", {i * 0.1, 0}},
                           {"components", {{{"type", "Drifter"}, {"speed", 1 + i % 7}, {"target", "O0"}}}},
                           {"children", {{{"name", "Child"}}}}});
    }
    return {{"objects", objects}};
}

void BM_SceneLoad1000(benchmark::State& state) {
    // Built before the loop, so generating the JSON is not timed.
    auto doc = sceneOf(1000);
    for (auto _ : state) {
        eng::engine().loadSceneDocument("Bench", doc);
        benchmark::DoNotOptimize(eng::engine().scene());
    }
    eng::engine().reset();
}
BENCHMARK(BM_SceneLoad1000)->Unit(benchmark::kMillisecond);

void BM_Frame1000Objects(benchmark::State& state) {
    eng::engine().loadSceneDocument("Bench", sceneOf(1000));
    for (auto _ : state) eng::engine().runFrame(1.f / 60);
    eng::engine().reset();
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate(benchmark::State& state) {
    auto& scene = eng::engine().loadSceneDocument("Bench", sceneOf(10));
    // The result of find is dereferenced unchecked, which relies on sceneOf(10) naming its objects
    // O0 to O9.
    eng::Object& source = *scene.find("O1");
    for (auto _ : state) {
        auto& copy = scene.instantiate(source);
        scene.destroy(copy);
        // No frame runs in this loop, so pending destroys are carried out here; otherwise copies
        // would pile up from one iteration to the next.
        scene.runDestroys();
    }
    eng::engine().reset();
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
