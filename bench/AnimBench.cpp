/*
 * Measures what an engine frame costs when a scene holds nothing but animated rigs or nothing but
 * particles. Both benchmarks start from an empty scene, fill it before the timed loop, then step
 * whole frames through the engine, so the setup is not timed. The scene lives in the one shared
 * engine, which each benchmark resets at its end; the component pointers it gathered are read only
 * before that.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace {

// The fighter rig the stickman controller animates.
eng::Object& makeRig(eng::Scene& scene, int index) {
    // Parents come before children because each child takes its parent's address. One rig is 13
    // objects, the deepest chain being Fighter, Body, Torso, ArmR, ForearmR, Weapon.
    eng::Object& root = scene.createObject("Fighter" + std::to_string(index));
    eng::Object& body = scene.createObject("Body", &root);
    eng::Object& torso = scene.createObject("Torso", &body);
    scene.createObject("Head", &torso);
    eng::Object& armL = scene.createObject("ArmL", &torso);
    scene.createObject("ForearmL", &armL);
    eng::Object& armR = scene.createObject("ArmR", &torso);
    eng::Object& foreR = scene.createObject("ForearmR", &armR);
    scene.createObject("Weapon", &foreR);
    eng::Object& legL = scene.createObject("LegL", &body);
    scene.createObject("ShinL", &legL);
    eng::Object& legR = scene.createObject("LegR", &body);
    scene.createObject("ShinR", &legR);
    return root;
}

eng::Scene& freshScene() {
    eng::engine().reset();
    eng::engine().setAssetsDir(REDAZEV_ASSETS_DIR);  // the controllers are read from the game's files
    return eng::engine().loadSceneDocument("Bench", {{"objects", nlohmann::json::array()}});
}

// 100 fighters, half running and half idle or shooting, one frame of 1/60 s each iteration.
void BM_StickmanAnimators(benchmark::State& state) {
    eng::Scene& scene = freshScene();
    std::vector<eng::Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        auto& a = makeRig(scene, i).addComponent<eng::Animator>();
        a.controller = "stickman";
        // Odd fighters run. Multiples of 4 are even, so the 25 that shoot all stand still: fighter
        // 4 has speed 0, weapon type 1 and shoots.
        a.setFloat("speed move", i % 2 ? 4.5f : 0.f);
        a.setInt("weapon type", i % 3);
        if (i % 4 == 0) a.play("pistol Shoot");
        animators.push_back(&a);
    }
    for (auto _ : state) {
        eng::engine().runFrame(1.f / 60);
        benchmark::DoNotOptimize(animators.front()->stateTime());
    }
    // Counts fighter frames, so the 100 must match the loop that builds them.
    state.SetItemsProcessed(state.iterations() * 100);
    eng::engine().reset();
}
BENCHMARK(BM_StickmanAnimators)->Unit(benchmark::kMicrosecond);

// 20 looping systems holding 200 live particles each, one frame of 1/60 s each iteration.
void BM_ParticleSystems(benchmark::State& state) {
    eng::Scene& scene = freshScene();
    std::vector<eng::ParticleSystem*> systems;
    for (int i = 0; i < 20; ++i) {
        auto& ps = scene.createObject("Effect" + std::to_string(i)).addComponent<eng::ParticleSystem>();
        ps.maxParticles = 200;
        // At 1/60 s a frame a particle would need 60 million frames to expire, so with no emission
        // over time the 200 emitted below stay the whole load.
        ps.startLifetime = 1e6f;
        ps.rateOverTime = 0;
        ps.gravityModifier = 1;
        ps.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
        ps.sizeOverLifetime = {{0, 1}, {1, 0.2f}};
        ps.textureSheetAnimation = true;
        ps.tilesX = 4;
        ps.tilesY = 2;
        ps.emit(200);
        systems.push_back(&ps);
    }
    for (auto _ : state) {
        eng::engine().runFrame(1.f / 60);
        benchmark::DoNotOptimize(systems.front()->particles().data());
    }
    // 4000 particles a frame, from the system count and the burst size above; change them
    // together.
    state.SetItemsProcessed(state.iterations() * 20 * 200);
    eng::engine().reset();
}
BENCHMARK(BM_ParticleSystems)->Unit(benchmark::kMicrosecond);

}  // namespace
