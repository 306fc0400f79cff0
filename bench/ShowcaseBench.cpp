#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/render/ArtCatalog.h"
#include "platform/core/Engine.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlPainter.h"
#include "platform/ui/TextRenderer.h"

namespace {

// One frame of the sandbox showcase without drawing, as a headless run steps it.
void BM_SandboxFrameHeadless(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    auto& engine = eng::engine();
    engine.reset();
    engine.readBuildList();
    engine.loadSceneNow("Sandbox");
    for (auto _ : state) engine.runFrame(1.f / 60);
    engine.reset();
}
BENCHMARK(BM_SandboxFrameHeadless)->Unit(benchmark::kMicrosecond);

// The same frame stepped and drawn into a 1280x720 software renderer, as the window does.
void BM_SandboxFrameDrawnSoftware(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        eng::PictureLibrary pictures(renderer, eng::ArtCatalog::shared());
        eng::TextRenderer texts(renderer);
        auto& engine = eng::engine();
        engine.reset();
        engine.readBuildList();
        engine.loadSceneNow("Sandbox");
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
BENCHMARK(BM_SandboxFrameDrawnSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
