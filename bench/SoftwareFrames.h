#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlPainter.h"
#include "platform/ui/TextRenderer.h"

namespace bench {

// A 1280x720 surface drawn the way the game window draws in software: SDL's software renderer on the
// surface for meshes, pictures and texts copied straight into it. Runs without a display.
class SoftwareWindow {
  public:
    SoftwareWindow()
        : target_(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(target_)),
          pictures_(std::in_place, renderer_, eng::ArtCatalog::shared(),
                    eng::PictureLibrary::defaultCacheDir(), true),
          texts_(std::in_place, renderer_, eng::FontSet{}, true) {}
    ~SoftwareWindow() {
        pictures_.reset();
        texts_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    void draw(eng::Scene& scene) {
        {
            eng::SdlPainter painter(renderer_, *pictures_, *texts_, target_);
            eng::renderScene(scene, painter);
        }
        texts_->endFrame();
        SDL_RenderPresent(renderer_);
    }

  private:
    SDL_Surface* target_;
    SDL_Renderer* renderer_;
    std::optional<eng::PictureLibrary> pictures_;
    std::optional<eng::TextRenderer> texts_;
};

// Each iteration steps the engine's scene one frame and draws it as the window does. `setUp` loads
// the scene once the drawing surface exists.
inline void runDrawnSoftware(benchmark::State& state, const std::function<void()>& setUp) {
    SoftwareWindow window;
    setUp();
    auto& engine = eng::engine();
    for (auto _ : state) {
        engine.runFrame(1.f / 60);
        window.draw(*engine.scene());
    }
    engine.reset();
}

}  // namespace bench
