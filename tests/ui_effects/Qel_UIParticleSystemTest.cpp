/*
 * Loads a one-effect canvas from JSON and checks how the UI graphic takes over the particle system
 * beside it and turns its particles into quads. Most tests follow one path: load the scene, emit a
 * single particle by hand, advance it if needed, then build the mesh and compare vertices. The
 * system is set up to emit nothing by itself, so particle counts and positions can be worked out
 * exactly.
 */
#include "ui_effects/Qel_UIParticleSystem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleRenderer.h"
#include "tests/platform/EngineTestUtil.h"

namespace {

using nlohmann::json;

// A canvas with one effect object; `effect` lists its components after its rectangle.
json effectScene(json effect) {
    json comps = json::array({{{"type", "RectTransform"}, {"sizeDelta", {100, 100}}}});
    for (auto& c : effect) comps.push_back(c);
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
               {"children", {{{"name", "Effect"}, {"components", comps}}}}}}}};
}

// A still system that emits only what the test asks for.
json stillSystem(json extra = json::object()) {
    // With rate 0, no loop and no play on awake, particles come only from emit(), and the fixed
    // seed makes random draws repeat. Keys in extra replace these defaults through update().
    // Unless a test overrides them, a particle lives 1 second, stands still and is 10 wide.
    json ps = {{"type", "ParticleSystem"}, {"rateOverTime", 0},  {"startSpeed", 0}, {"startLifetime", 1},
               {"playOnAwake", false},     {"randomSeed", 3},    {"loop", false},   {"startSize", 10}};
    ps.update(extra);
    return ps;
}

class UIParticleSystemTest : public eng::test::EngineFixture {
protected:
    // Looks the component up on each call, so a test that loads a second scene does not go on
    // using a reference from the first.
    Qel_UIParticleSystem& graphic() { return *scene().find("Canvas/Effect")->getComponent<Qel_UIParticleSystem>(); }
    eng::ParticleSystem& system() { return *scene().find("Canvas/Effect")->getComponent<eng::ParticleSystem>(); }
    eng::Mesh mesh() {
        eng::Mesh m;
        graphic().buildMesh(m);
        return m;
    }
};

TEST_F(UIParticleSystemTest, WithoutAParticleSystemItSwitchesItselfOffAndDrawsNothing) {
    load(effectScene({{{"type", "Qel_UIParticleSystem"}, {"particleTexture", "spark"}}}));
    EXPECT_FALSE(graphic().enabled());
    frames(3);
    // mesh() calls buildMesh directly, so the graphic must add no vertices even when asked while
    // disabled.
    EXPECT_TRUE(mesh().vertices.empty());
}

TEST_F(UIParticleSystemTest, TakesOverTheSystemsDrawingAndItsPicture) {
    // The graphic comes before the system and the renderer in the component list, so it has to
    // find parts listed after it. The scaling mode starts as "local" so that the Hierarchy
    // expected below can only come from a change made on loading.
    load(effectScene({{{"type", "Qel_UIParticleSystem"}},
                      stillSystem({{"scalingMode", "local"}}),
                      {{"type", "ParticleRenderer"}, {"picture", "spark"}}}));
    auto* renderer = scene().find("Canvas/Effect")->getComponent<eng::ParticleRenderer>();
    EXPECT_FALSE(renderer->enabled()) << "the world renderer would draw the particles a second time";
    EXPECT_EQ(graphic().meshTexture().name, "spark");
    EXPECT_EQ(graphic().uvRect(), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(system().scalingMode, eng::ScalingMode::Hierarchy);
    EXPECT_FALSE(graphic().raycastTarget) << "particles must not swallow taps meant for buttons";
}

TEST_F(UIParticleSystemTest, WithNeitherTextureNorSpriteTheUvRectangleStaysZero) {
    load(effectScene({{{"type", "Qel_UIParticleSystem"}}, stillSystem()}));
    EXPECT_TRUE(graphic().meshTexture().empty());
    EXPECT_EQ(graphic().uvRect(), (std::array<float, 4>{0, 0, 0, 0}));
    system().emit(1);
    eng::Mesh m = mesh();
    // A missing picture does not drop the particle: its quad is still built, with u at 0 on each
    // corner.
    ASSERT_EQ(m.vertices.size(), 4u);
    for (auto& v : m.vertices) EXPECT_EQ(v.uv.x, 0.f);
}

// Frame f of a 4 x 2 sheet sits at column f % 4, row f / 4, rows counted up from the bottom of the
// picture; the mesh's picture space counts down from the top.
TEST_F(UIParticleSystemTest, AFourByTwoSheetShowsFramesZeroToSevenFromTheBottomLeft) {
    load(effectScene({{{"type", "Qel_UIParticleSystem"}, {"particleTexture", "confetti_sheet"}},
                      stillSystem({{"textureSheetAnimation", true}, {"tilesX", 4}, {"tilesY", 2}})}));
    EXPECT_EQ(graphic().sheetFrames(), 8);
    system().emit(1);
    system().simulate(0.0625f);  // the middle of the first eighth of the life
    // A life of 1 second over 8 frames gives 0.125 seconds a frame. Starting at 0.0625 and adding
    // 0.125 each round samples mid-frame, up to 0.9375 for frame 7, so rounding cannot tip a
    // sample into the next frame and the particle is still alive at the last check.
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_EQ(system().particleCount(), 1);
        EXPECT_EQ(graphic().FrameOf(system().particles()[0]), frame);
        eng::Mesh m = mesh();
        ASSERT_EQ(m.vertices.size(), 4u);
        const eng::Vec2 bottomLeft = m.vertices[0].uv;  // vertex 0 is the quad's bottom left
        EXPECT_FLOAT_EQ(bottomLeft.x, 0.25f * static_cast<float>(frame % 4)) << "frame " << frame;
        // Frame 5 is column 1, row 1, so its bottom left is at x 0.25 and y 1 - 0.5 = 0.5. Integer
        // division gives the row.
        EXPECT_FLOAT_EQ(bottomLeft.y, 1 - 0.5f * static_cast<float>(frame / 4)) << "frame " << frame;
        EXPECT_FLOAT_EQ(m.vertices[2].uv.x - bottomLeft.x, 0.25f);
        EXPECT_FLOAT_EQ(bottomLeft.y - m.vertices[2].uv.y, 0.5f);
        system().simulate(0.125f);
    }
}

TEST_F(UIParticleSystemTest, QuadsFollowPositionSizeRotationAndColour) {
    load(effectScene({{{"type", "Qel_UIParticleSystem"}, {"particleTexture", "spark"}},
                      stillSystem({{"startColor", "#ff000080"}})}));
    system().emit(1);
    eng::Mesh m = mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    // Size 10 centred on the particle puts the corners at -5 and 5. Alpha 80 in hex is 128 of 255,
    // about 0.502, hence the tolerance on the colour check.
    EXPECT_FLOAT_EQ(m.vertices[0].position.x, -5);
    EXPECT_FLOAT_EQ(m.vertices[2].position.y, 5);
    EXPECT_NEAR(m.vertices[1].color.a, 0.5f, 0.01f);
    EXPECT_EQ(m.indices.size(), 6u);

    load(effectScene({{{"type", "Qel_UIParticleSystem"}, {"particleTexture", "spark"}},
                      stillSystem({{"startRotation", 90}})}));
    system().emit(1);
    m = mesh();
    // Turned a quarter: the corner that was bottom left now lies at the top left (y up).
    EXPECT_NEAR(m.vertices[0].position.x, -5, 1e-4);
    // The corner goes from (-5, -5) to (-5, 5), so a positive angle turns clockwise; the other
    // direction would give (5, -5).
    EXPECT_NEAR(m.vertices[0].position.y, 5, 1e-4);
}

TEST_F(UIParticleSystemTest, EffectsKeepMovingWhileTheGameIsPaused) {
    load(effectScene({{{"type", "Qel_UIParticleSystem"}, {"particleTexture", "spark"}},
                      stillSystem({{"startSpeed", 60}, {"startLifetime", 2}, {"shape", "point"}})}));
    eng::engine().setTimeScale(0);
    system().play();
    system().emit(1);
    const eng::Vec2 before = system().particles()[0].position;
    frames(30);
    ASSERT_EQ(system().particleCount(), 1);
    const eng::Vec2 after = system().particles()[0].position;
    // Distance is measured in both axes because the test does not fix a direction. 60 times 0.5
    // gives 30, and the same half second leaves 1.5 of the 2 seconds of life, so movement and
    // ageing both ignore the time scale of 0.
    EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), 30, 0.5) << "half a second at 60 px/s";
    EXPECT_NEAR(system().particles()[0].remainingLifetime, 1.5f, 0.01f);
    eng::engine().setTimeScale(1);
}

}  // namespace
