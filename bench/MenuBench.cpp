#include <benchmark/benchmark.h>

#include "bench/SoftwareFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"

namespace {

// The menu with the leaderboard open (fifty rows and the player's, sorted as it opens) and the level-up
// coin burst playing without end over it, so every frame carries a full burst of UI particles.
void openLeaderboardWithBurst() {
    eng::setScreenSize({1280, 720});
    auto& engine = eng::engine();
    engine.reset();
    engine.readBuildList();
    engine.loadSceneNow("Main");
    eng::Scene& scene = *engine.scene();
    scene.find("Canvas/LeaderboardWindow")->setActive(true);
    auto* burst = scene.find("Canvas/LevelReward/CoinBurst")->getComponent<eng::ParticleSystem>();
    burst->loop = true;
    burst->play();
    for (int i = 0; i < 120; ++i) engine.runFrame(1.f / 60);  // past the window's opening, burst at full
}

void BM_MenuLeaderboardBurstHeadless(benchmark::State& state) {
    openLeaderboardWithBurst();
    for (auto _ : state) eng::engine().runFrame(1.f / 60);
    eng::engine().reset();
}
BENCHMARK(BM_MenuLeaderboardBurstHeadless)->Unit(benchmark::kMicrosecond);

// The same frame stepped and drawn into a 1280x720 software renderer, as the window does.
void BM_MenuLeaderboardBurstDrawnSoftware(benchmark::State& state) {
    bench::runDrawnSoftware(state, openLeaderboardWithBurst);
}
BENCHMARK(BM_MenuLeaderboardBurstDrawnSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
