#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/MenuScene.h"
#include "bench/SoftwareFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "profile/Qel_GlobalData.h"

namespace {

// The menu scene as a player sees it after a match: the main page up (or, with `flags`, the flag
// list with its 250 flags open over it), on a store of its own.
void openMenu(bool flags) {
    eng::setScreenSize({1280, 720});
    bench::loadMenuScene();
    auto& engine = eng::engine();
    for (int i = 0; i < 40; ++i) engine.runFrame(1.f / 60);  // past the fade-in
    if (flags) {
        engine.scene()->find("Canvas/MainWindow")->setActive(false);
        engine.scene()->find("Canvas/SelectFlagWindow")->setActive(true);
        for (int i = 0; i < 30; ++i) engine.runFrame(1.f / 60);
    }
}

// The leaderboard open over the main page (fifty rows and the player's, sorted as it opens) and the
// level-up coin burst playing without end over it, so every frame carries a full burst of UI particles.
void openLeaderboardWithBurst() {
    openMenu(false);
    auto& engine = eng::engine();
    eng::Scene& scene = *engine.scene();
    scene.find("Canvas/LeaderboardWindow")->setActive(true);
    auto* burst = scene.find("Canvas/LevelReward/CoinBurst")->getComponent<eng::ParticleSystem>();
    burst->loop = true;
    burst->play();
    for (int i = 0; i < 90; ++i) engine.runFrame(1.f / 60);  // past the window's opening, burst at full
}

void BM_MenuFrameHeadless(benchmark::State& state) {
    openMenu(state.range(0) != 0);
    auto& engine = eng::engine();
    for (auto _ : state) engine.runFrame(1.f / 60);
    engine.reset();
}
BENCHMARK(BM_MenuFrameHeadless)->Arg(0)->Arg(1)->ArgName("flagList")->Unit(benchmark::kMicrosecond);

// The same frame stepped and drawn into a 1280x720 software renderer.
void BM_MenuFrameDrawnSoftware(benchmark::State& state) {
    bench::runDrawnSoftware(state, [&] { openMenu(state.range(0) != 0); });
}
BENCHMARK(BM_MenuFrameDrawnSoftware)->Arg(0)->Arg(1)->ArgName("flagList")->Unit(benchmark::kMillisecond);

void BM_MenuLeaderboardBurstHeadless(benchmark::State& state) {
    openLeaderboardWithBurst();
    for (auto _ : state) eng::engine().runFrame(1.f / 60);
    eng::engine().reset();
}
BENCHMARK(BM_MenuLeaderboardBurstHeadless)->Unit(benchmark::kMicrosecond);

void BM_MenuLeaderboardBurstDrawnSoftware(benchmark::State& state) {
    bench::runDrawnSoftware(state, openLeaderboardWithBurst);
}
BENCHMARK(BM_MenuLeaderboardBurstDrawnSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
