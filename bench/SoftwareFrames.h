#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlPainter.h"
#include "platform/ui/TextRenderer.h"

namespace bench {

// A surface drawn the way the game window draws in software: SDL's software renderer on the surface
// for meshes, pictures and texts copied straight into it. Runs without a display. A fresh one knows no
// picture in memory, as a new game does; `cacheDir` is the pictures' disk cache (empty: none).
class SoftwareWindow {
  public:
    explicit SoftwareWindow(int width = 1280, int height = 720,
                            std::filesystem::path cacheDir = eng::PictureLibrary::defaultCacheDir())
        : target_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(target_)),
          pictures_(std::in_place, renderer_, eng::ArtCatalog::shared(), std::move(cacheDir), true),
          texts_(std::in_place, renderer_, eng::FontSet{}, true) {
        eng::setScreenSize({static_cast<float>(width), static_cast<float>(height)});
        pictures_->fitBudgetTo(width, height);
    }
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
        pictures_->endFrame();
        SDL_RenderPresent(renderer_);
    }
    const eng::PictureLibrary& pictures() const { return *pictures_; }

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

// Frames as a player feels them: each one's time on the main thread (its processor time, so other
// programs on a busy machine count for little), reported as median, 99th percentile, maximum and the
// number over a 60 Hz frame (16.7 ms), in milliseconds.
class FrameTimes {
  public:
    template <class F>
    void time(F&& frame) {
        const double begin = threadSeconds();
        frame();
        ms_.push_back((threadSeconds() - begin) * 1e3);
    }
    void report(benchmark::State& state) const {
        if (ms_.empty()) return;
        std::vector<double> s = ms_;
        std::sort(s.begin(), s.end());
        auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())))]; };
        state.counters["frames"] = static_cast<double>(s.size());
        state.counters["median_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = s.back();
        state.counters["over_16.7ms"] =
            static_cast<double>(std::count_if(s.begin(), s.end(), [](double v) { return v > 1000.0 / 60; }));
    }

  private:
    static double threadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    std::vector<double> ms_;
};

}  // namespace bench
