/*
 * Times drawing alone: a scene is built by hand, outside the global engine, and the same unchanged
 * frame is drawn again and again. No engine frame runs between draws, so neither component updates
 * nor physics enter the figure.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/SoftwareFrames.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// A busy battle frame: 500 world sprites, 50 UI images and 20 texts, drawn into a 1280x720 surface as
// the window draws in software, so it runs without a display.
void BM_RenderFrameSoftware(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    {
        // Declared before the scene, so it is destroyed after it.
        bench::SoftwareWindow window;
        eng::Scene scene("Bench", 0);
        auto& camObj = scene.createObject("Camera");
        camObj.addComponent<eng::Camera>().orthographicSize = 3.6f;
        const char* pics[] = {"head", "torso", "upper_arm", "forearm", "thigh",
                              "shin", "ak47",  "pistol",    "kit",     "bush"};
        for (int i = 0; i < 500; ++i) {
            auto& o = scene.createObject("S" + std::to_string(i));
            auto& s = o.addComponent<eng::SpriteRenderer>();
            // Ten pictures and seven sorting orders share no common factor, so every order holds
            // all ten pictures instead of each picture keeping to a few layers.
            s.picture = {pics[i % 10]};
            s.sortingOrder = i % 7;
            // A grid of 25 columns and 20 rows, with x from -6 to 6 and y from -3 to 2.7.
            o.setPosition(
                {-6.f + static_cast<float>(i % 25) * 0.5f, -3.f + static_cast<float>(i / 25) * 0.3f, 0});
            // 13 and 360 share no factor, so angles repeat only after 360 sprites. Sprite 28 gets
            // 364 % 360 = 4 degrees.
            o.setRotation(static_cast<float>(i * 13 % 360));
        }
        auto& canvasObj = scene.createObject("Canvas");
        canvasObj.addComponent<eng::Canvas>();
        for (int i = 0; i < 50; ++i) {
            auto& o = scene.createObject("I" + std::to_string(i), &canvasObj);
            auto& rt = o.addComponent<eng::RectTransform>();
            rt.sizeDelta = {96, 96};
            // Ten columns and five rows, 120 apart, which leaves gaps of 24 between the 96-wide
            // images.
            rt.anchoredPosition = {-600.f + static_cast<float>(i % 10) * 120,
                                   -300.f + static_cast<float>(i / 10) * 120};
            auto& img = o.addComponent<eng::Image>();
            img.picture = {i % 2 ? "icon_coin" : "panel"};
            // Ten of the fifty images are partly filled. Multiples of five alternate between even
            // and odd, so both pictures get the radial fill.
            if (i % 5 == 0) {
                img.fillMethod = "radial";
                img.fillAmount = 0.6f;
            }
        }
        for (int i = 0; i < 20; ++i) {
            auto& o = scene.createObject("T" + std::to_string(i), &canvasObj);
            auto& rt = o.addComponent<eng::RectTransform>();
            rt.sizeDelta = {300, 40};
            rt.anchoredPosition = {-400.f + static_cast<float>(i % 4) * 260,
                                   -200.f + static_cast<float>(i / 4) * 90};
            auto& t = o.addComponent<eng::Text>();
            // The number makes each of the 20 strings different, so no two objects show the same
            // text.
            t.text = "Kills " + std::to_string(i) + " 得到奖励";
        }
        // The engine does not run this scene, so its components are woken by hand before the first
        // draw.
        scene.awakeAll();
        window.draw(scene);  // loads the pictures and texts once
        for (auto _ : state) {
            window.draw(scene);
            // Makes the compiler treat the pixels written as read, so the drawing cannot be
            // dropped.
            benchmark::ClobberMemory();
        }
        scene.destroyAll();
    }
}
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
