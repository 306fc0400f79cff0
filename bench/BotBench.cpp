#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BattleScene.h"
#include "bots/Qel_EnemyController.h"
#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Qel_PlayerController.h"

namespace {

// The battle scene with `count` bots brought into the player's area, everyone kept alive so the bots go
// on choosing targets, running and fighting for the 600 frames measured (10 s of the match from the
// same seed: a fight changes as it goes on, so a fixed stretch of it is what runs compare). Box2D's own
// step is timed inside the frame; "frame/physics" says how many times the solver's cost the whole frame is.
// "hits/s" is the health the bots lost to shots and blows per second of the match: a crowd that stops
// hitting would be measured fast for nothing.
void BM_BattleFrameWithBots(benchmark::State& state) {
    auto& e = eng::engine();
    bench::loadBattleScene();
    eng::Scene& scene = *e.scene();
    auto* gm = scene.findComponent<Qel_GameManager>();
    gm->SessionTime = 50;  // pistols
    gm->falseDeadTimer = 1e9f;
    std::vector<Qel_EnemyController*> bots;
    if (state.range(0) > 0) {
        gm->SpawnBot(gm->currentLevels.get(), static_cast<int>(state.range(0)));
        e.runFrame(1.f / 60);
        bots = scene.findComponents<Qel_EnemyController>();
    }
    auto* player = gm->player ? gm->player->getComponent<Qel_PlayerController>() : nullptr;
    constexpr float kAlive = 1e6f;  // high enough for a second of blows, small enough to count each one
    double lost = 0;
    auto keepAlive = [&] {
        for (auto* bot : bots) {
            lost += kAlive - bot->Health;
            bot->Health = kAlive;
        }
        if (player) player->Health = kAlive;
    };
    keepAlive();
    for (int i = 0; i < 30; ++i) e.runFrame(1.f / 60);
    keepAlive();
    lost = 0;
    auto& physics = scene.system<eng::PhysicsWorld>();
    double solverBefore = physics.solverSeconds();
    double frames = 0;
    int n = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (++n % 60 == 0) keepAlive();
        e.runFrame(1.f / 60);
        frames += 1;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    keepAlive();
    double solver = physics.solverSeconds() - solverBefore;
    state.counters["bots"] = static_cast<double>(bots.size());
    state.counters["physics_us"] = frames > 0 ? solver / frames * 1e6 : 0;
    state.counters["frame/physics"] = solver > 0 ? wall / solver : 0;
    state.counters["hits/s"] = frames > 0 ? lost / (frames / 60) : 0;
    if (gm->isPlayerDead) state.SkipWithError("the player died: the frames measured were no battle");
    e.reset();
}
BENCHMARK(BM_BattleFrameWithBots)
    ->Arg(0)
    ->Arg(4)
    ->Arg(16)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
