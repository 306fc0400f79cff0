#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlPainter.h"
#include "platform/ui/TextRenderer.h"
#include "profile/Qel_GlobalData.h"

namespace {

// The menu scene as a player sees it after a match: the main page up (or, with `flags`, the flag
// list with its 250 flags open over it), on a store of its own.
void openMenu(bool flags) {
    static const auto dir = std::filesystem::temp_directory_path() / ("redazev-bench-menu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    eng::setScreenSize({1280, 720});
    auto& engine = eng::engine();
    engine.reset();
    engine.openStore(dir / "redazev.db");
    Qel_GlobalData::ResetToDefaults();
    Qel_GlobalData::isFirstGame = false;
    engine.readBuildList();
    engine.loadSceneNow("Main");
    for (int i = 0; i < 40; ++i) engine.runFrame(1.f / 60);  // past the fade-in
    if (flags) {
        engine.scene()->find("Canvas/MainWindow")->setActive(false);
        engine.scene()->find("Canvas/SelectFlagWindow")->setActive(true);
        for (int i = 0; i < 30; ++i) engine.runFrame(1.f / 60);
    }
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
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        eng::PictureLibrary pictures(renderer, eng::ArtCatalog::shared());
        eng::TextRenderer texts(renderer);
        openMenu(state.range(0) != 0);
        auto& engine = eng::engine();
        for (auto _ : state) {
            engine.runFrame(1.f / 60);
            eng::SdlPainter painter(renderer, pictures, texts);
            eng::renderScene(*engine.scene(), painter);
            texts.endFrame();
            SDL_RenderPresent(renderer);
        }
        engine.reset();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_MenuFrameDrawnSoftware)->Arg(0)->Arg(1)->ArgName("flagList")->Unit(benchmark::kMillisecond);

}  // namespace
