#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/BattleScene.h"
#include "bench/MenuScene.h"
#include "bench/SoftwareFrames.h"
#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

// Frame times as a player sees them, drawn in software as the window draws: each benchmark reports the
// median, 99th percentile and maximum frame (milliseconds of the main thread) and the frames over 16.7 ms.

namespace {

std::filesystem::path scratchDir(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() / ("redazev-bench-" + what + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The menu's main page after the start, on a store of its own, drawn until it stands still.
void openMainPage(bench::SoftwareWindow& window) {
    bench::loadMenuScene();
    auto& engine = eng::engine();
    for (int i = 0; i < 60; ++i) {
        engine.runFrame(1.f / 60);
        window.draw(*engine.scene());
    }
}

bool tap(const char* path) {
    eng::Object* o = eng::engine().scene()->find(path);
    return o && eng::tapObject(*o);
}

// The taps that open each window from the main page (the flag list is opened from the profile window).
struct Opening {
    const char* name;
    std::vector<const char*> taps;
};
const Opening kOpenings[] = {
    {"flag list", {"Canvas/MainWindow/Profile", "Canvas/StartMainWindow/Panel/FlagButton"}},
    {"shop", {"Canvas/MainWindow/RightColumn/Shop"}},
    {"leaderboard", {"Canvas/MainWindow/LeftColumn/Leaderboard"}},
    {"missions", {"Canvas/MainWindow/LeftColumn/Missions"}},
    {"profile", {"Canvas/MainWindow/Profile"}},
};

// The first 30 frames after a window is asked for, in a game that has not drawn it yet (a fresh
// picture library over the warm disk cache, as at the start of a session). Each iteration is one opening.
void BM_MenuWindowOpening(benchmark::State& state) {
    const Opening& opening = kOpenings[state.range(0)];
    state.SetLabel(opening.name);
    bench::FrameTimes frames;
    auto& engine = eng::engine();
    for (auto _ : state) {
        state.PauseTiming();
        bench::SoftwareWindow window(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
        openMainPage(window);
        for (size_t i = 0; i + 1 < opening.taps.size(); ++i) {  // the windows before the one measured
            if (!tap(opening.taps[i])) state.SkipWithError("cannot tap on the way to the window");
            for (int f = 0; f < 40; ++f) {
                engine.runFrame(1.f / 60);
                window.draw(*engine.scene());
            }
        }
        state.ResumeTiming();
        if (!tap(opening.taps.back())) state.SkipWithError("cannot tap the window's button");
        for (int f = 0; f < 30; ++f)
            frames.time([&] {
                engine.runFrame(1.f / 60);
                window.draw(*engine.scene());
            });
    }
    frames.report(state);
    engine.reset();
}
BENCHMARK(BM_MenuWindowOpening)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1280}, {720}})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Menu frames standing still at a large window: the main page, the flag list, the shop.
void BM_MenuFrameAtSize(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    bench::SoftwareWindow window(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    openMainPage(window);
    auto& engine = eng::engine();
    if (which > 0) {
        for (const char* path : kOpenings[which - 1].taps) {
            tap(path);
            for (int f = 0; f < 40; ++f) {
                engine.runFrame(1.f / 60);
                window.draw(*engine.scene());
            }
        }
    }
    state.SetLabel(which == 0 ? "main page" : kOpenings[which - 1].name);
    bench::FrameTimes frames;
    for (auto _ : state)
        frames.time([&] {
            engine.runFrame(1.f / 60);
            window.draw(*engine.scene());
        });
    frames.report(state);
    state.counters["pictures_MB"] = static_cast<double>(window.pictures().bytesHeld()) / (1 << 20);
    engine.reset();
}
BENCHMARK(BM_MenuFrameAtSize)
    ->ArgsProduct({{0, 1, 2, 3}, {1280}, {720}})
    ->ArgsProduct({{0, 1, 2, 3}, {1920}, {1080}})
    ->ArgsProduct({{0, 1, 2, 3}, {2340}, {1080}})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

// A battle's first ten seconds on an empty picture cache (a first run): four bots in the player's area.
void BM_BattleEmptyCache(benchmark::State& state) {
    auto& engine = eng::engine();
    bench::FrameTimes frames;
    for (auto _ : state) {
        state.PauseTiming();
        const auto cache = scratchDir("frames-empty-cache");
        std::filesystem::remove_all(cache);
        {
            bench::SoftwareWindow window(1280, 720, cache);
            eng::Scene& scene = bench::loadBattleScene();
            auto* gm = scene.findComponent<Qel_GameManager>();
            gm->SessionTime = 50;
            gm->SpawnBot(gm->currentLevels.get(), 4);
            state.ResumeTiming();
            for (int f = 0; f < 600; ++f)
                frames.time([&] {
                    engine.runFrame(1.f / 60);
                    window.draw(*engine.scene());
                });
            state.PauseTiming();
        }
        std::filesystem::remove_all(cache);
        state.ResumeTiming();
    }
    frames.report(state);
    engine.reset();
}
BENCHMARK(BM_BattleEmptyCache)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
