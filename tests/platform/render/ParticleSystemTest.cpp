/*
 * Steps particle systems by hand and checks how their particles are born, move, age and die, how
 * they reach the draw queue, and how they load from scene data. Tests mostly take a quiet system
 * from makeSystem(), set its fields, create particles with emit() or with play() plus a rate or
 * bursts, and then advance time. simulate() advances by an exact step and leaves the system
 * paused, whereas frames() runs the engine and moves only playing systems. After simulate(),
 * play() must therefore come before frames() has an effect.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/render/Draw.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/platform/EngineTestUtil.h"

namespace eng {
namespace {

using nlohmann::json;

class ParticleSystemTest : public test::EngineFixture {
  protected:
    // A still system that emits only what a test asks for.
    ParticleSystem& makeSystem() {
        // Each call starts from an empty scene, so a test may call this in a loop; it should take
        // the new reference every time.
        emptyScene();
        Object& o = scene().createObject("Effect");
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.startSpeed = 0;
        // With a life of one second, an age in seconds is also the share of life used up, which
        // the sheet and curve tests rely on.
        ps.startLifetime = 1;
        ps.randomSeed = 7;
        return ps;
    }
};

TEST_F(ParticleSystemTest, TextureSheetOfFourByTwoShowsEveryFrameOverALife) {
    ParticleSystem& ps = makeSystem();
    ps.textureSheetAnimation = true;
    ps.tilesX = 4;
    ps.tilesY = 2;
    ps.emit(1);
    EXPECT_EQ(ps.particles()[0].sheetFrame, 0);
    // Sampling in the middle of each eighth keeps float rounding at the borders from choosing a
    // neighbouring frame. After the loop's eight further steps the age is 0.0625 + 8 * 0.125 =
    // 1.0625, past the end of life.
    ps.simulate(0.0625f);  // the middle of the first eighth of the life
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_EQ(ps.particleCount(), 1);
        EXPECT_EQ(ps.particles()[0].sheetFrame, frame);
        ps.simulate(0.125f);
    }
    EXPECT_EQ(ps.particleCount(), 0) << "the particle ends with its life";
    // Frames count along the rows: 5 / 4 gives row 1 and 5 % 4 gives column 1, so the cell starts
    // at 1/4 and 1/2.
    Rect r = ps.frameRect(5);  // second row, second column
    EXPECT_FLOAT_EQ(r.x, 0.25f);
    EXPECT_FLOAT_EQ(r.y, 0.5f);
    EXPECT_FLOAT_EQ(r.w, 0.25f);
    EXPECT_FLOAT_EQ(r.h, 0.5f);
}

TEST_F(ParticleSystemTest, SingleRowSheetStaysInItsRow) {
    ParticleSystem& ps = makeSystem();
    ps.textureSheetAnimation = true;
    ps.tilesX = 4;
    ps.tilesY = 2;
    // The life is now spread over the four frames of row 1, numbers 4 to 7. At age 0.1 the column
    // is 0.4 rounded down, 0; at 0.9 it is 3.6 rounded down, 3.
    ps.sheetAnimation = SheetAnimation::SingleRow;
    ps.sheetRowIndex = 1;
    ps.emit(1);
    ps.simulate(0.1f);
    EXPECT_EQ(ps.particles()[0].sheetFrame, 4);
    ps.simulate(0.8f);
    EXPECT_EQ(ps.particles()[0].sheetFrame, 7);
}

TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
    // The steps are passed to simulate() one after another, so a case can reach the same time in
    // small frames or one big jump and must get the same bursts.
    struct Case {
        const char* what;
        bool loop;
        std::vector<float> steps;
        int count;
    };
    std::vector<float> frames70(42, 1.f / 60);  // 0.7 s
    const Case cases[] = {
        {"only the burst at 0 after a frame", false, {1.f / 60}, 5},
        {"first cycle of the repeated burst", false, {0.55f}, 8},
        {"both cycles of the repeated burst", false, frames70, 11},
        {"no second round without looping", false, {0.7f, 0.7f}, 11},
        {"a loop fires them all again", true, {0.7f, 0.45f}, 16},
        {"one big step over a loop", true, {1.05f}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem& ps = makeSystem();
        // Longer than the longest case, 1.4 s, so nothing dies and the particle count equals the
        // number born.
        ps.startLifetime = 10;
        ps.duration = 1;
        ps.loop = c.loop;
        // Five at 0, then three at 0.5 and three more 0.1 later, at 0.6: 11 in one round. A
        // looping run of 0.7 + 0.45 = 1.15 s has begun its second round at 1.0 and adds only the
        // first five, making 16.
        ps.bursts = {{0, 5}, {0.5f, 3, 2, 0.1f}};
        ps.play();
        for (float dt : c.steps) ps.simulate(dt);
        EXPECT_EQ(ps.particleCount(), c.count);
    }
}

TEST_F(ParticleSystemTest, RateOverTimeSpreadsBirthsOverTheStep) {
    ParticleSystem& ps = makeSystem();
    // One birth every 0.1 s, the first at 0.1 and the tenth at 1.0. Each particle is aged for the
    // rest of the step after its birth, so the oldest has 5 - 0.9 = 4.1 s left. Without that, one
    // long step would release them as a clump.
    ps.rateOverTime = 10;
    ps.startLifetime = 5;
    ps.play();
    ps.simulate(1.f);
    ASSERT_EQ(ps.particleCount(), 10);
    EXPECT_NEAR(ps.particles().front().remainingLifetime, 4.1f, 1e-4) << "born at 0.1 s";
    EXPECT_NEAR(ps.particles().back().remainingLifetime, 5.f, 1e-4) << "born at the end of the step";
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem& ps = makeSystem();
    ps.maxParticles = 30;
    ps.startLifetime = 10;
    // The burst alone exceeds the cap of 30, and the rate would add more. The cap also holds for a
    // direct emit().
    ps.bursts = {{0, 100}};
    ps.rateOverTime = 50;
    ps.play();
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 30);
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 30);
}

TEST_F(ParticleSystemTest, SimulateMovesParticlesUnderGravityAndPauses) {
    ParticleSystem& ps = makeSystem();
    ps.startSpeed = 4;
    ps.shapeAngle = 0;
    ps.shapeDirection = 90;  // straight up
    ps.gravityModifier = 1;
    ps.emit(1);
    ps.simulate(0.5f);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    // One step of 0.5 s must land on the exact parabola, 2 - 1.226 = 0.774. Moving by the velocity
    // at the start or the end of the step would miss this by over a metre, far outside the
    // tolerance.
    EXPECT_NEAR(p.position.y, 4 * 0.5f - 9.81f * 0.5f * 0.5f * 0.5f, 1e-4);
    EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.5f, 1e-4);
    EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-5);
    EXPECT_TRUE(ps.isPaused());
    Vec2 before = p.position;
    // Paused frames must not age the particle either; it has half a second left and is still
    // needed after play().
    frames(10);
    EXPECT_EQ(ps.particles()[0].position, before) << "a simulated system waits for the next simulate";
    ps.play();
    frames(1);
    EXPECT_NE(ps.particles()[0].position, before);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessUnscaled) {
    ParticleSystem& ps = makeSystem();
    ps.rateOverTime = 30;
    ps.startSpeed = 1;
    ps.play();
    Object& ui = scene().createObject("UiEffect");
    ParticleSystem& menu = ui.addComponent<ParticleSystem>();
    menu.useUnscaledTime = true;
    menu.rateOverTime = 30;
    // Ten frames at 30 a second give both systems some particles, which front() below needs.
    frames(10);
    int count = ps.particleCount();
    Vec2 first = ps.particles().front().position;
    int menuCount = menu.particleCount();
    // From here scaled time stands still, so the first system may neither move nor give birth,
    // while the one on unscaled time goes on.
    engine().setTimeScale(0);
    frames(20);
    EXPECT_EQ(ps.particleCount(), count);
    EXPECT_EQ(ps.particles().front().position, first);
    EXPECT_GT(menu.particleCount(), menuCount);
}

TEST_F(ParticleSystemTest, LifeCycleOfAOneShotSystem) {
    ParticleSystem& ps = makeSystem();
    ps.loop = false;
    ps.duration = 0.5f;
    ps.startLifetime = 0.3f;
    ps.bursts = {{0, 4}};
    // No play() has been called yet; the system starts by itself.
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    frames(1);
    EXPECT_EQ(ps.particleCount(), 4);
    // The burst at 0 is dead after 0.3 s and the duration of 0.5 s has run out, so the system
    // neither emits nor holds particles. isAlive() turns false only when both are true.
    frames(30);  // 0.5 s
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    frames(1);
    EXPECT_EQ(ps.particleCount(), 4) << "play starts it over";
    // stop() ends births but leaves living particles alone; clear() removes them.
    ps.stop();
    EXPECT_TRUE(ps.isAlive()) << "stopped, its particles live on";
    ps.clear();
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem& ps = makeSystem();
    // The curves multiply the start values, they do not replace them. At a quarter of the life
    // alpha is 1 * 0.75, green stays 0.5 * 1, and size is 2 * (1 - 0.25 * 0.5) = 1.75.
    ps.startColor = {1, 0.5f, 1, 1};
    ps.startSize = 2;
    ps.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    ps.sizeOverLifetime = {{0, 1}, {1, 0.5f}};
    ps.emit(1);
    ps.simulate(0.25f);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.color.a, 0.75f, 1e-5);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5);
    EXPECT_NEAR(p.size, 2 * 0.875f, 1e-5);
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereTheyWereBornLocalOnesFollow) {
    for (auto space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem& ps = makeSystem();
        ps.simulationSpace = space;
        ps.object().setPosition({3, 1, 0});
        ps.emit(1);
        // The object moves after the birth with no time passing, so the difference in
        // worldPosition() comes from the simulation space alone.
        ps.object().setPosition({10, 1, 0});
        float x = ps.worldPosition(ps.particles()[0]).x;
        EXPECT_FLOAT_EQ(x, space == SimulationSpace::World ? 3.f : 10.f);
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Each run builds a fresh system, with the seed set in makeSystem(). Speeds from 1 to 5 and a
    // circle as birth shape make the positions depend on random draws, and they are copied out
    // because the next run starts a new scene. The comparison is exact, without tolerance.
    auto run = [&] {
        ParticleSystem& ps = makeSystem();
        ps.startSpeed = {1, 5};
        ps.shape = ParticleShape::Circle;
        ps.shapeRadius = 1;
        ps.emit(20);
        ps.simulate(0.3f);
        std::vector<Vec2> out;
        for (auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(run(), run());
}

// Stands in for the real queue and keeps the sprites with their order. Lines and geometry are
// dropped, so particles drawn that way would fail the count.
class CollectQueue : public DrawQueue {
  public:
    struct Item {
        int order;
        SpriteDraw sprite;
    };
    std::vector<Item> items;
    void sprite(DrawSpace, int order, const SpriteDraw& s) override { items.push_back({order, s}); }
    void geometry(DrawSpace, int, const Picture&, std::vector<DrawVertex>, std::vector<int>) override {}
    void line(DrawSpace, int, std::vector<Vec2>, float, Color) override {}
};

TEST_F(ParticleSystemTest, RendererQueuesOneSpritePerParticleWithItsFrame) {
    ParticleSystem& ps = makeSystem();
    ps.textureSheetAnimation = true;
    ps.tilesX = 2;
    ps.tilesY = 2;
    ps.object().setLocalScale({2, 2, 1});
    auto& r = ps.object().addComponent<ParticleRenderer>();
    r.picture = {"blood"};
    r.sortingOrder = 12;
    ps.emit(3);
    // Age 0.6 of four frames is 2.4, so frame 2: second row, first column, which gives the uv
    // corner (0, 0.5) expected below.
    ps.simulate(0.6f);  // third frame
    CollectQueue q;
    r.drawWorld(q);
    ASSERT_EQ(q.items.size(), 3u);
    for (auto& it : q.items) {
        EXPECT_EQ(it.order, 12);
        EXPECT_EQ(it.sprite.picture.name, "blood");
        EXPECT_FLOAT_EQ(it.sprite.uv.x, 0);
        EXPECT_FLOAT_EQ(it.sprite.uv.y, 0.5f);
        EXPECT_FLOAT_EQ(it.sprite.size.x, 2) << "hierarchy scaling sizes particles with the object";
    }
}

TEST_F(ParticleSystemTest, LoadsFromSceneFiles) {
    // In these nested braces a list whose items are all pairs starting with a string becomes an
    // object, and anything else an array. One burst is written as an object and the other as a
    // bare array of time and count, so both spellings are covered.
    json doc = {{"objects",
                 {{{"name", "Blood"},
                   {"components",
                    {{{"type", "ParticleSystem"},
                      {"startLifetime", {0.4, 0.8}},
                      {"shape", "cone"},
                      {"simulationSpace", "world"},
                      {"bursts", {{{"time", 0}, {"count", 12}}, {0.2, 3}}},
                      {"colorOverLifetime", {{0, "#ff0000ff"}, {1, "#ff000000"}}},
                      {"sizeOverLifetime", {{0, 1}, {1, 0.2}}}},
                     {{"type", "ParticleRenderer"}, {"sortingOrder", 5}}}}}}}};
    Scene& s = load(doc);
    auto* ps = s.find("Blood")->getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startLifetime, MinMaxFloat(0.4f, 0.8f));
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    ASSERT_EQ(ps->bursts.size(), 2u);
    EXPECT_EQ(ps->bursts[1].count, 3);
    // Alpha is the last pair of digits: "#ff000000" is red with alpha 0.
    EXPECT_EQ(ps->colorOverLifetime[1].color.a, 0);

    // Works on a copy with one value changed, so the error can only come from the shape name. An
    // unknown name has to throw and not fall back to a default.
    json bad = doc;
    bad["objects"][0]["components"][0]["shape"] = "sphere";
    EXPECT_THROW(load(bad), ContentError);
}

}  // namespace
}  // namespace eng
