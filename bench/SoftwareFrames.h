#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlPainter.h"
#include "platform/ui/TextRenderer.h"

namespace bench {

// Each iteration steps the engine's scene one frame and draws it into a 1280x720 software renderer, as
// the window does. `setUp` loads the scene once the renderer exists.
inline void runDrawnSoftware(benchmark::State& state, const std::function<void()>& setUp) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        eng::PictureLibrary pictures(renderer, eng::ArtCatalog::shared());
        eng::TextRenderer texts(renderer);
        setUp();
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

}  // namespace bench
