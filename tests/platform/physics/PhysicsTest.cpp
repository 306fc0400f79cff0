#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Fields.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/platform/EngineTestUtil.h"

namespace eng {

// Writes what reaches one object into a log that outlives it; an optional reaction runs on enter.
class PhysicsProbe : public Component {
    ENG_COMPONENT(PhysicsProbe)
  public:
    static void describe(TypeBuilder<PhysicsProbe>&) {}

    // Shared ownership lets a test keep the log, or put one log into several probes, and still
    // read it once the probe's object has been destroyed.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::function<void(Collider&)> reactOnEnter;
    // Copies of the reported contacts. The collider pointers inside do not own anything, so read
    // them while the objects still exist.
    std::vector<Collision> collisions;

    void onTriggerEnter(Collider& other) override {
        // The entry is written before the reaction runs, so an enter is on record even when the
        // reaction destroys or deactivates the objects involved.
        write("enter", other);
        if (reactOnEnter) reactOnEnter(other);
    }
    void onTriggerStay(Collider& other) override { write("stay", other); }
    void onTriggerExit(Collider& other) override { write("exit", other); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        write("hit", *c.collider);
    }
    // Counts entries that start with the prefix and a colon: rfind with position 0 can match at
    // the beginning alone, so an object name containing the same word does not count.
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : *log) n += e.rfind(prefix + ":", 0) == 0;
        return n;
    }

  private:
    // An entry reads like "enter:Gate@Runner#12": the kind, the object of the other collider, the
    // object that heard it, and the frame number. Tests cut entries apart at these separators, so
    // a change of format must be carried over to them.
    void write(const char* what, Collider& other) {
        log->push_back(std::string(what) + ":" + other.object().name() + "@" + object().name() + "#" +
                       std::to_string(engine().time().frame));
    }
};

ENG_REGISTER(PhysicsProbe)

namespace {

using nlohmann::json;

constexpr float kStep = 0.02f;

// Describes an object with a box collider. The extra components come after the collider in the
// list, and the size is the full width and height, so a box of height 1 at y = 0 has its top at
// 0.5.
json box(const std::string& name, Vec2 pos, Vec2 size, json extra = json::array(), bool trigger = false) {
    json comps = {{{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}, {"isTrigger", trigger}}};
    for (auto& c : extra) comps.push_back(c);
    return {{"name", name}, {"position", {pos.x, pos.y}}, {"components", comps}};
}

// Takes the fields by value and adds the type, so the caller's JSON stays as it was. Without
// fields the body keeps the component's defaults, which the tests rely on to be dynamic and
// subject to gravity.
json body(json fields = json::object()) {
    fields["type"] = "Rigidbody2D";
    return fields;
}

const json kProbe = {{"type", "PhysicsProbe"}};

// More moving bodies than a match ever has, drifting far from everything else: the world keeps
// unchanged fixtures in such a crowd instead of making them anew.
constexpr int kCrowd = 70;
void addCrowd(json& objects, int count) {
    for (int i = 0; i < count; ++i)
        objects.push_back(
            box("Mote" + std::to_string(i), {100.f + 2 * i, 50}, {0.2, 0.2}, {body({{"gravityScale", 0}})}));
}

// The physics tests run on settings of their own (tests/fixtures/engine/data/physics.json), with layers
// the game does not use: Floor 20, Crate 21, Ghost 22; Ghost passes Crate and other ghosts.
class PhysicsTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        saved_ = engine().assetsDir();
        engine().setAssetsDir(std::filesystem::path(REDAZEV_TEST_DATA) / ".." / "fixtures" / "engine");
    }
    void TearDown() override {
        engine().setAssetsDir(saved_);
        test::EngineFixture::TearDown();
    }
    std::filesystem::path saved_;

    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }
    Object& obj(const std::string& path) { return *scene().find(path); }
    Rigidbody2D& rb(const std::string& path) { return *obj(path).getComponent<Rigidbody2D>(); }
    PhysicsProbe& probe(const std::string& path) { return *obj(path).getComponent<PhysicsProbe>(); }
    // Advances n frames of 0.02 s, so 50 steps make one second and a body at 5 m/s moves 0.1 m per
    // step.
    void steps(int n) { frames(n, kStep); }
    float y(const std::string& path) { return obj(path).position().y; }
};

// A body crossing a trigger: both sides hear one enter, a stay every step while they overlap (the
// first included) and one leave, in that order; a collider on a child also tells the body's object.
TEST_F(PhysicsTest, TriggerEnterStayLeaveWhileCrossing) {
    struct Case {
        const char* name;
        bool colliderOnChild;
    } cases[] = {{"collider on the body's object", false}, {"collider on a child", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json runner = {{"name", "Runner"},
                       {"position", {-3, 0}},
                       {"components", {body({{"gravityScale", 0}, {"bodyType", "dynamic"}}), kProbe}}};
        // In the second case the collider sits on a child without a body of its own, so it belongs
        // to the body on Runner, and probes on both objects have to hear about the contact.
        json hull = {{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}};
        if (c.colliderOnChild)
            runner["children"] = {{{"name", "Hull"}, {"components", {hull, kProbe}}}};
        else
            runner["components"].push_back(hull);
        load({{"objects", {box("Gate", {0, 0}, {1, 1}, {kProbe}, true), runner}}});
        rb("Runner").setVelocity({5, 0});
        steps(60);  // 6 m: the overlap lasts 1.5 m, 15 steps

        std::string hullName = c.colliderOnChild ? "Hull" : "Runner";
        for (auto* p : {&probe("Gate"), &probe("Runner")}) {
            EXPECT_EQ(p->count("enter"), 1);
            EXPECT_EQ(p->count("exit"), 1);
            // The half widths add up to 0.5 + 0.25 = 0.75 m, so the boxes overlap from x = -0.75
            // to 0.75. At 0.1 m per step that makes 15 steps, give or take one for rounding at the
            // edges.
            EXPECT_NEAR(p->count("stay"), 15, 1);
            EXPECT_EQ(p->log->front().rfind("enter:", 0), 0u);
            EXPECT_EQ(p->log->back().rfind("exit:", 0), 0u);
        }
        // The length is 6 characters for "enter:", then the name and the "@". The gate is told the
        // object that holds the collider, Hull in the child case, and not the one that holds the
        // body.
        EXPECT_EQ(probe("Gate").log->front().substr(0, 6 + hullName.size() + 1), "enter:" + hullName + "@");
        EXPECT_EQ(probe("Runner").log->front().substr(0, 11), "enter:Gate@");
        if (c.colliderOnChild) {
            EXPECT_EQ(probe("Runner/Hull").log->size(), probe("Runner").log->size());
        }
        EXPECT_EQ(probe("Gate").count("stay"), probe("Runner").count("stay"));
    }
}

// Trigger contacts are made only where a component of either side acts on them, and a component that
// does so joining at run time hears an overlap that is already there.
TEST_F(PhysicsTest, TriggerNoticesReachWhoeverTakesThem) {
    struct Case {
        const char* name;
        bool probeOnGate, probeOnBody;
    } cases[] = {{"the trigger's side hears", true, false},
                 {"only the object holding the other side's body hears", false, true},
                 {"no one hears until a listener joins", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json gateExtra = c.probeOnGate ? json::array({kProbe}) : json::array();
        json runner = {{"name", "Runner"},
                       {"position", {0, 0}},
                       {"components", {body({{"gravityScale", 0}})}},
                       {"children", {box("Hull", {0, 0}, {0.5, 0.5})}}};
        if (c.probeOnBody) runner["components"].push_back(kProbe);
        load({{"objects", {box("Gate", {0, 0}, {1, 1}, gateExtra, true), runner}}});
        steps(3);
        if (!c.probeOnGate && !c.probeOnBody) obj("Gate").addComponent<PhysicsProbe>();
        steps(3);
        PhysicsProbe& heard = c.probeOnBody ? probe("Runner") : probe("Gate");
        EXPECT_EQ(heard.count("enter"), 1);
        EXPECT_GE(heard.count("stay"), 3);
        obj("Runner").setPosition({5, 0, 0});
        steps(2);
        EXPECT_EQ(heard.count("exit"), 1);
    }
}

// In a crowd (more moving bodies than any match has) pieces that come out the same when their fighter
// turns round are kept; one that lands elsewhere, a blow's volume in front of the fighter, still moves.
TEST_F(PhysicsTest, TurningRoundInACrowdMovesWhatItMustAndKeepsTheFighterStanding) {
    for (int crowd : {0, kCrowd}) {
        SCOPED_TRACE(crowd ? "crowd" : "few bodies");
        json objects = {box("Floor", {0, -1}, {40, 1}),
                        box("Target", {-1.5f, 0}, {0.5, 0.5}),
                        {{"name", "Fighter"},
                         {"position", {0, 1}},
                         {"components",
                          {body({{"fixedRotation", true}}),
                           {{"type", "CapsuleCollider2D"}, {"size", {0.5, 2}}, {"friction", 0.6}}}},
                         {"children", {box("Fist", {1.5f, -0.5f}, {0.6, 0.6}, {kProbe}, true)}}}};
        addCrowd(objects, crowd);
        load({{"objects", objects}});
        steps(40);
        const float standing = y("Fighter");
        EXPECT_NEAR(standing, 0.5f, 0.05f);
        EXPECT_EQ(probe("Fighter/Fist").count("enter"), 0);
        for (int turn = 0; turn < 6; ++turn) {
            obj("Fighter").setLocalScale({turn % 2 ? 1.f : -1.f, 1, 1});
            steps(2);
        }
        obj("Fighter").setLocalScale({-1, 1, 1});
        steps(5);
        EXPECT_NEAR(y("Fighter"), standing, 0.01f);
        EXPECT_EQ(probe("Fighter/Fist").count("enter"), 4);
        EXPECT_EQ(probe("Fighter/Fist").count("exit"), 3);
    }
}

// Two colliders share the origin on different layers, one of them a trigger, so the mask alone
// decides which are found. The far box covers x from 4.5 to 5.5 and is hit at 5.4.
TEST_F(PhysicsTest, OverlapCircleHonoursTheLayerMaskAndSeesTriggers) {
    json a = box("OnLayer3", {0, 0}, {1, 1});
    a["layer"] = 3;
    json b = {{"name", "TriggerOnLayer8"},
              {"layer", 8},
              {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.5}, {"isTrigger", true}}}}};
    json far = box("FarOnLayer8", {5, 0}, {1, 1});
    far["layer"] = 8;
    load({{"objects", {a, b, far}}});
    struct Case {
        Vec2 center;
        uint32_t mask;
        std::vector<std::string> expected;  // any of these may come first
    } cases[] = {
        {{0, 0}, ~0u, {"OnLayer3", "TriggerOnLayer8"}},
        {{0, 0}, 1u << 8, {"TriggerOnLayer8"}},
        {{0, 0}, 1u << 3, {"OnLayer3"}},
        {{0, 0}, 1u << 5, {}},
        {{5.4f, 0}, ~0u, {"FarOnLayer8"}},
        {{10, 10}, ~0u, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + " at x " + std::to_string(c.center.x));
        // The three queries must agree: touchesCircle tells whether there is a hit, overlapCircle
        // gives one, and overlapCircleAll gives the full list, whose first entry is that same one.
        Collider* first = world().overlapCircle(c.center, 0.1f, c.mask);
        auto all = world().overlapCircleAll(c.center, 0.1f, c.mask);
        EXPECT_EQ(world().touchesCircle(c.center, 0.1f, c.mask), !c.expected.empty());
        // Has to stop the test on a mismatch, because front() below needs a list that is not
        // empty.
        ASSERT_EQ(all.size(), c.expected.size());
        if (c.expected.empty()) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, all.front());
        for (Collider* hit : all)
            EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), hit->object().name()),
                      c.expected.end());
    }
}

// touchesCircle answers from the pieces it keeps by layer when they are few: it must follow an object
// that changes layer between steps, a body taken out of the simulation, a piece switched off, and give
// the broad phase's answer when a layer holds many pieces.
TEST_F(PhysicsTest, TouchesCircleFollowsLayerChangesAndPiecesLeavingTheWorld) {
    json item = box("Item", {0, 0}, {0.5f, 0.5f}, {body({{"gravityScale", 0}})});
    item["layer"] = 8;
    json crowd = json::array();
    for (int i = 0; i < 80; ++i) {
        json piece = box("Piece" + std::to_string(i), {static_cast<float>(i) * 2.f + 10.f, 0}, {1, 1});
        piece["layer"] = 6;
        crowd.push_back(piece);
    }
    crowd.push_back(item);
    load({{"objects", crowd}});
    steps(1);
    const uint32_t items = 1u << 8, ground = 1u << 6;
    auto agree = [&](Vec2 at, uint32_t mask, bool expected) {
        EXPECT_EQ(world().touchesCircle(at, 0.1f, mask), expected);
        EXPECT_EQ(world().overlapCircle(at, 0.1f, mask) != nullptr, expected);
    };
    agree({0, 0}, items, true);
    agree({0, 0}, ground, false);
    agree({30, 0}, ground, true);  // among many pieces
    agree({31.2f, 0}, ground, false);

    obj("Item").setLayer(11);  // no step in between
    agree({0, 0}, items, false);
    agree({0, 0}, 1u << 11, true);
    obj("Item").setLayer(8);
    agree({0, 0}, items, true);

    rb("Item").simulated = false;
    steps(1);
    agree({0, 0}, items, false);
    rb("Item").simulated = true;
    steps(1);
    agree({0, 0}, items, true);

    obj("Item").getComponent<BoxCollider2D>()->setEnabled(false);
    agree({0, 0}, items, false);
}

// In a crowd the switch keeps the floor's fixtures and only changes what they are.
TEST_F(PhysicsTest, FloorSwitchedToTriggerLetsABodyThroughAndBackStopsTheNext) {
    for (int crowd : {0, kCrowd}) {
        SCOPED_TRACE(crowd ? "crowd" : "few bodies");
        json objects = {box("Floor", {0, 0}, {20, 1}), box("First", {0, 2}, {0.5, 0.5}, {body()})};
        addCrowd(objects, crowd);
        load({{"objects", objects}});
        steps(60);
        EXPECT_NEAR(y("First"), 0.75f, 0.02f);

        obj("Floor").getComponent<Collider>()->setTrigger(true);
        steps(60);
        EXPECT_LT(y("First"), -2.f);

        obj("Floor").getComponent<Collider>()->isTrigger =
            false;  // written directly: noticed at the next step
        auto& second = scene().createObject("Second");
        second.setPosition({0, 2, 0});
        second.addComponent<Rigidbody2D>();
        second.addComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        steps(60);
        EXPECT_NEAR(y("Second"), 0.75f, 0.02f);

        // A piece at rest inside the floor while it is a trigger is pushed out once it is solid again.
        obj("Floor").getComponent<Collider>()->setTrigger(true);
        auto& third = scene().createObject("Third");
        third.setPosition({5, 0.4f, 0});
        third.addComponent<Rigidbody2D>().gravityScale = 0;
        third.addComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        steps(5);
        EXPECT_NEAR(y("Third"), 0.4f, 1e-4f);
        obj("Floor").getComponent<Collider>()->setTrigger(false);
        steps(30);
        EXPECT_GT(y("Third"), 0.7f);
    }
}

// The expected change of speed is force / mass * step plus gravity * scale * step. A force of 10
// on a mass of 2 gives 10 / 2 * 0.02 = 0.1 m/s. The 3 by 2 box with mass 0.5 shows that the mass
// comes from the field and not from the area.
TEST_F(PhysicsTest, ForceActsOverOneStep) {
    struct Case {
        float mass;
        Vec2 size;
        Vec2 force;
        float gravityScale;
    } cases[] = {{1, {1, 1}, {10, 0}, 0},
                 {2, {1, 1}, {10, 0}, 0},
                 {0.5f, {3, 2}, {0, 800}, 0},
                 {4, {1, 1}, {0, 40}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mass " + std::to_string(c.mass));
        load({{"objects",
               {box("Body", {0, 0}, c.size, {body({{"mass", c.mass}, {"gravityScale", c.gravityScale}})})}}});
        rb("Body").addForce(c.force);
        steps(1);
        Vec2 expected = c.force / c.mass * kStep + world().gravity() * c.gravityScale * kStep;
        EXPECT_NEAR(rb("Body").velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(rb("Body").velocity().y, expected.y, 1e-4f);
        steps(1);  // the force is spent: only gravity acts now
        EXPECT_NEAR(rb("Body").velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(rb("Body").velocity().y, expected.y + world().gravity().y * c.gravityScale * kStep,
                    1e-4f);
    }
}

TEST_F(PhysicsTest, BodyTypeSwitchesAtRunTime) {
    // The type is given as a number here and by name in other tests; the loader takes both. The
    // falling body shows that 0 stands for dynamic.
    load({{"objects", {box("Body", {0, 0}, {0.5, 0.5}, {body({{"bodyType", 0}})})}}});
    steps(10);
    EXPECT_LT(y("Body"), 0.f);

    // Going static must also clear the speed gained while falling, or the body could carry it into
    // a later type.
    rb("Body").setBodyType(BodyType::Static);
    Vec3 held = obj("Body").position();
    steps(30);
    EXPECT_EQ(obj("Body").position(), held);
    EXPECT_EQ(rb("Body").velocity(), Vec2{});

    rb("Body").setBodyType(BodyType::Kinematic);
    // A kinematic body follows its set velocity: 2 m/s over 25 steps of 0.02 s is exactly 1 m.
    rb("Body").setVelocity({2, 0});
    steps(25);
    EXPECT_NEAR(obj("Body").position().x, held.x + 2 * 25 * kStep, 1e-3f);
    EXPECT_NEAR(y("Body"), held.y, 1e-4f);  // no gravity on a kinematic body

    rb("Body").bodyType = BodyType::Dynamic;  // a field written directly
    steps(10);
    EXPECT_LT(y("Body"), held.y - 0.1f);
}

TEST_F(PhysicsTest, ObjectMovedByCodeTakesItsBodyAlong) {
    load({{"objects", {box("Body", {0, 0}, {0.5, 0.5}, {body({{"gravityScale", 0}})})}}});
    rb("Body").setVelocity({1, 0});
    steps(1);
    // Writing the object's transform between steps moves the body there before the next step runs,
    // and that step adds 1 m/s * 0.02 s, hence 10.02. Velocity survives the move, and z, which the
    // 2D simulation does not use, is kept.
    obj("Body").setPosition({10, 5, 2});
    obj("Body").setRotation(30);
    steps(1);
    EXPECT_NEAR(rb("Body").position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb("Body").position().y, 5.f, 1e-4f);
    EXPECT_NEAR(rb("Body").rotation(), 30.f, 1e-3f);
    EXPECT_NEAR(rb("Body").velocity().x, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(obj("Body").position().z, 2.f);
}

// Pieces left alone for a while are no longer worked out every step: whatever moves one afterwards, the
// piece itself, a parent above it, or a bone between it and its body, must still bring it along.
TEST_F(PhysicsTest, PiecesAtRestStillFollowWhatMovesThem) {
    const json still = body({{"gravityScale", 0}});
    auto under = [](const char* name, json child, json comps = json::array()) {
        return json{{"name", name}, {"components", comps}, {"children", json::array({child})}};
    };
    struct Case {
        const char* name;
        json object;
        const char* piece;  // the collider's object
        const char* moved;  // the object the code moves
        std::function<void(Object&)> move;
        Vec2 from, to;  // a point inside the piece before and after
    };
    const std::vector<Case> cases = {
        {"fixed piece moved", box("Wall", {0, 0}, {1, 1}), "Wall", "Wall",
         [](Object& o) { o.setPosition({5, 0, 0}); }, {0, 0}, {5, 0}},
        {"fixed piece under a parent moved", under("Rig", box("Wall", {1, 0}, {1, 1})), "Rig/Wall", "Rig",
         [](Object& o) { o.setPosition({0, 4, 0}); }, {1, 0}, {1, 4}},
        {"fixed piece under a parent turned", under("Rig", box("Wall", {2, 0}, {1, 1})), "Rig/Wall", "Rig",
         [](Object& o) { o.setRotation(90); }, {2, 0}, {0, 2}},
        {"piece on a bone turned under its body",
         under("Fighter", under("Arm", box("Fist", {2, 0}, {0.5f, 0.5f})), json::array({still})),
         "Fighter/Arm/Fist", "Fighter/Arm", [](Object& o) { o.setLocalRotation(90); }, {2, 0}, {0, 2}},
        {"body under a parent moved", under("Rig", box("Crate", {0, 0}, {1, 1}, json::array({still}))),
         "Rig/Crate", "Rig", [](Object& o) { o.setPosition({-6, 0, 0}); }, {0, 0}, {-6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({{"objects", json::array({c.object})}});
        steps(5);
        const Object* piece = &obj(c.piece);
        auto at = [&](Vec2 p) {
            Collider* hit = world().overlapPoint(p);
            return hit ? &hit->object() : nullptr;
        };
        ASSERT_EQ(at(c.from), piece);
        c.move(obj(c.moved));
        steps(1);
        EXPECT_EQ(at(c.to), piece);
        EXPECT_EQ(at(c.from), nullptr);
        steps(5);  // and it stays where it was put
        EXPECT_EQ(at(c.to), piece);
    }
}

TEST_F(PhysicsTest, SolidContactTellsBothSides) {
    load({{"objects",
           {box("Floor", {0, 0}, {20, 1}, {kProbe}),
            {{"name", "Ball"},
             {"position", {0, 2}},
             {"components", {body(), {{"type", "CircleCollider2D"}, {"radius", 0.25}}, kProbe}}}}}});
    steps(60);
    auto& ball = probe("Ball");
    auto& floor = probe("Floor");
    // One entry on both sides means that landing and then resting counts as a single contact, not
    // a new one per step.
    ASSERT_EQ(ball.collisions.size(), 1u);
    ASSERT_EQ(floor.collisions.size(), 1u);
    // From the receiver's view, collider is the other party and otherCollider its own. The normal
    // points towards the receiver, up for the ball and down for the floor, and the relative
    // velocity is the other's minus its own.
    EXPECT_EQ(ball.collisions[0].collider->object().name(), "Floor");
    EXPECT_EQ(ball.collisions[0].otherCollider->object().name(), "Ball");
    EXPECT_NEAR(ball.collisions[0].normal.y, 1.f, 1e-3f);
    EXPECT_GT(ball.collisions[0].relativeVelocity.y, 3.f);  // the floor comes up at the falling ball
    EXPECT_NEAR(ball.collisions[0].point.y, 0.5f, 0.05f);
    EXPECT_EQ(floor.collisions[0].collider->object().name(), "Ball");
    EXPECT_NEAR(floor.collisions[0].normal.y, -1.f, 1e-3f);
    // Solid contacts must not reach the trigger callbacks as well.
    EXPECT_EQ(ball.count("enter"), 0);
}

// The matrix, from the settings and from code: a pair that does not collide passes through, read either
// way round; bodies resting on each other part as soon as code switches their pair off, and meet again
// when it is switched back on.
TEST_F(PhysicsTest, LayerMatrixDecidesWhetherBodiesMeet) {
    constexpr int kFloor = 20, kCrate = 21, kGhost = 22;
    auto fall = [&](int floorLayer, int boxLayer) {
        json floor = box("Floor", {0, 0}, {20, 1});
        floor["layer"] = floorLayer;
        json falling = box("Box", {0, 2}, {0.5, 0.5}, {body()});
        falling["layer"] = boxLayer;
        load({{"objects", {floor, falling}}});
        steps(60);
    };
    struct Case {
        const char* what;
        int floorLayer, boxLayer;
        bool meet;
    };
    const Case fromSettings[] = {
        {"a crate lands on the floor", kFloor, kCrate, true},
        {"a ghost passes a crate", kCrate, kGhost, false},
        {"a crate passes a ghost", kGhost, kCrate, false},
        {"a ghost passes a ghost", kGhost, kGhost, false},
        {"layers the settings do not name meet", 3, 4, true},
    };
    for (const Case& c : fromSettings) {
        SCOPED_TRACE(c.what);
        fall(c.floorLayer, c.boxLayer);
        EXPECT_EQ(world().layersCollide(c.floorLayer, c.boxLayer), c.meet);
        EXPECT_EQ(world().layersCollide(c.boxLayer, c.floorLayer), c.meet);
        if (c.meet)
            EXPECT_NEAR(y("Box"), 0.75f, 0.02f);
        else
            EXPECT_LT(y("Box"), -2.f);
    }

    // A crate at rest on the floor: switched off in one order, read in the other.
    fall(kFloor, kCrate);
    ASSERT_NEAR(y("Box"), 0.75f, 0.02f);
    world().setLayersCollide(kCrate, kFloor, false);
    EXPECT_FALSE(world().layersCollide(kFloor, kCrate));
    EXPECT_FALSE(world().layersCollide(kCrate, kFloor));
    steps(30);
    EXPECT_LT(y("Box"), 0.f) << "the resting contact outlived the switch";

    // A ghost above a crate meets it once the pair is switched on.
    json floor = box("Floor", {0, 0}, {20, 1});
    floor["layer"] = kCrate;
    json ghost = box("Box", {0, 2}, {0.5, 0.5}, {body()});
    ghost["layer"] = kGhost;
    load({{"objects", {floor, ghost}}});
    world().setLayersCollide(kGhost, kCrate, true);
    EXPECT_TRUE(world().layersCollide(kCrate, kGhost));
    steps(60);
    EXPECT_NEAR(y("Box"), 0.75f, 0.02f);
}

// Handlers that switch off or destroy what they touch: later notifications of the same step skip it,
// destroyed objects lose their bodies and hear nothing more.
TEST_F(PhysicsTest, HandlersMayDeactivateOrDestroyWhatTheyTouch) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        // Both runners start at the same x with the same speed, so they reach the gate in the same
        // step and its second notification is already due when the first handler runs.
        json runner1 = box("Runner1", {-1, 1}, {0.5, 0.5}, {body({{"gravityScale", 0}}), kProbe});
        json runner2 = box("Runner2", {-1, -1}, {0.5, 0.5}, {body({{"gravityScale", 0}}), kProbe});
        load({{"objects", {box("Gate", {0, 0}, {1, 4}, {kProbe}, true), runner1, runner2}}});
        auto sink = std::make_shared<std::vector<std::string>>();
        // The runners' own probes may be gone by the end, so their entries go to a log held by the
        // test.
        probe("Runner1").log = sink;
        probe("Runner2").log = sink;
        auto& gate = probe("Gate");
        // When destroying, a call removes just the runner it was told about. When deactivating,
        // the first call switches off both, so the second runner's enter has to be dropped.
        gate.reactOnEnter = [&, destroy](Collider& other) {
            if (destroy)
                scene().destroy(other.object());
            else
                for (auto* r : {"Runner1", "Runner2"}) obj(r).setActive(false);
        };
        rb("Runner1").setVelocity({5, 0});
        rb("Runner2").setVelocity({5, 0});
        // Brings the world in line with the scene before counting, so the later difference of two
        // comes from the runners alone.
        world().syncTransforms();
        size_t bodiesBefore = world().bodyCount();
        steps(30);
        EXPECT_EQ(world().bodyCount(), bodiesBefore - 2);  // inactive or gone, they leave the world
        if (destroy) {
            EXPECT_EQ(gate.count("enter"), 2);  // destroying waits for the end of the frame
            EXPECT_EQ(scene().find("Runner1"), nullptr);
        } else {
            EXPECT_EQ(gate.count("enter"), 1);
        }
        // Destroyed objects last until the end of the frame, so both still get the stay of the
        // step they entered in. Deactivated ones are out at once and get none.
        EXPECT_EQ(gate.count("stay"), destroy ? 2 : 0);
        // The runners heard at most the step they met the gate in.
        for (auto& e : *sink)
            EXPECT_EQ(e.substr(e.find('#')), gate.log->front().substr(gate.log->front().find('#')));
    }
}

TEST_F(PhysicsTest, CopyOfAnObjectGetsItsOwnBody) {
    load({{"objects", {box("Original", {0, 0}, {0.5, 0.5}, {body({{"gravityScale", 0}})})}}});
    size_t before = world().bodyCount();
    Object& copy = scene().instantiate(obj("Original"), Vec3{5, 3, 0}, 0);
    // The copy's body exists as soon as instantiate() returns, without a step in between, so its
    // velocity can be set right away.
    EXPECT_EQ(world().bodyCount(), before + 1);
    auto* copyBody = copy.getComponent<Rigidbody2D>();
    ASSERT_TRUE(copyBody->hasBody());
    copyBody->setVelocity({0, 5});
    steps(10);
    EXPECT_NEAR(copy.position().x, 5.f, 1e-4f);
    // 5 m/s over 10 steps of 0.02 s is 1 m, from y = 3 to 4. The original staying at the origin
    // shows that the two do not share a body.
    EXPECT_NEAR(copy.position().y, 4.f, 1e-3f);
    EXPECT_EQ(obj("Original").position(), Vec3(0, 0, 0));
    Collider* found = world().overlapPoint({5, 4});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->object(), &copy);
}

// A spinning limb under a plain or a mirrored parent: its outline turns with what is drawn.
TEST_F(PhysicsTest, BodyUnderAMirroredParentTurnsWithItsPicture) {
    for (float flip : {1.f, -1.f}) {
        SCOPED_TRACE(flip > 0 ? "plain parent" : "mirrored parent");
        // Damping and gravity are off so that the angle depends on time alone: 90 degrees per
        // second over 40 steps is 72 degrees.
        json limb = box("Limb", {1, 0}, {2, 0.2f}, {body({{"gravityScale", 0}, {"angularDamping", 0}})});
        json fighter = {
            {"name", "Fighter"}, {"position", {3, 1}}, {"scale", {flip, 1}}, {"children", {limb}}};
        load({{"objects", {fighter}}});
        auto& o = obj("Fighter/Limb");
        rb("Fighter/Limb").setAngularVelocity(90);
        for (int i = 0; i < 4; ++i) {
            steps(10);
            // The limb is 2 long and 0.2 thick, so a local point 0.9 along it lies inside and one
            // 0.5 to its side lies outside. Both go through the object's transform, which ties the
            // collider to what is drawn.
            Collider* tip = world().overlapPoint(o.transformPoint({0.9f, 0}));
            EXPECT_EQ(tip ? &tip->object() : nullptr, &o);
            EXPECT_EQ(world().overlapPoint(o.transformPoint({0, 0.5f})), nullptr);
            EXPECT_NEAR(o.position().x, 3 + flip, 1e-3f);
            // Takes the drawn angle from the transformed x axis, so the parent's mirroring is
            // included. std::remainder folds the difference into -180 to 180, which lets 180 and
            // -180 count as the same angle.
            Vec2 axis = o.transformPoint({1, 0}) - o.position().xy();
            float drawn = std::atan2(axis.y, axis.x) * kRadToDeg;
            EXPECT_NEAR(std::remainder(rb("Fighter/Limb").rotation() - drawn, 360.f), 0.f, 1e-2f);
        }
        // The sign of the local angle may turn over under the mirrored parent, so just its size is
        // compared.
        EXPECT_NEAR(std::abs(o.localRotation()), 72.f, 0.5f);
    }
}

// The crouching shape of a fighter: the capsule's rounded ends and a size and offset changed at run time.
TEST_F(PhysicsTest, CapsuleOutlineFollowsSizeAndOffset) {
    load({{"objects",
           {{{"name", "Fighter"},
             {"components",
              {{{"type", "CapsuleCollider2D"}, {"size", {0.5, 2.76}}, {"offset", {0, -0.12}}}}}}}}});
    // Standing, the capsule spans y from -1.5 to 1.26 with radius 0.25, so the centre of its top
    // arc is at 1.01. The point (0.24, 1.2) is about 0.31 from it and thus outside. Crouching, it
    // spans -1.475 to 0.295, which drops the head point but keeps the feet.
    struct Case {
        Vec2 point;
        bool standing, crouching;
    } cases[] = {
        {{0, 1.2f}, true, false},       // head height
        {{0.24f, 1.2f}, false, false},  // outside the rounded top, inside its bounding box
        {{0.24f, 0}, true, true},       // the straight side
        {{0, -1.45f}, true, true},      // the bottom
        {{0.3f, 0}, false, false},      // beside it
    };
    auto& capsule = *obj("Fighter").getComponent<CapsuleCollider2D>();
    for (bool crouch : {false, true}) {
        if (crouch) {
            // The queries below run without a step in between, so both setters have to rebuild the
            // outline at once.
            capsule.setSize({0.5f, 1.77f});
            capsule.setOffset({0, -0.59f});
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y) +
                         (crouch ? " crouching" : ""));
            EXPECT_EQ(world().overlapPoint(c.point) != nullptr, crouch ? c.crouching : c.standing);
        }
    }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestPassingCollider) {
    json wall = box("Wall", {5, 0}, {1, 4});
    wall["layer"] = 4;
    load({{"objects", {wall, box("Mist", {2, 0}, {1, 4}, json::array(), true)}}});
    // The direction has length 2, yet the distance comes back in world units: the near face of
    // Mist is at 2 - 0.5 = 1.5.
    auto hit = world().raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "Mist");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    // The last argument leaves triggers out, so the ray passes through Mist and stops at the
    // wall's near face, 5 - 0.5 = 4.5, with the normal facing back along the ray.
    hit = world().raycast({0, 0}, {1, 0}, 10, ~0u, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);

    // Two ways to miss: the mask drops the wall's layer 4, and then a length of 4 ends short of
    // the face at 4.5.
    EXPECT_FALSE(world().raycast({0, 0}, {1, 0}, 10, ~(1u << 4), false));
    EXPECT_FALSE(world().raycast({0, 0}, {1, 0}, 4, ~0u, false));
}

TEST_F(PhysicsTest, HingeKeepsALimbOnItsPivotWithinLimits) {
    json torso = box("Torso", {0, 0}, {0.5, 1}, {body({{"bodyType", "static"}})});
    // The anchor is local to the leg: 0.5 above its centre at y = -1 is -0.5, the lower edge of
    // the torso. With autoConnectedAnchor the matching point on the torso is worked out from this
    // starting pose.
    json leg = box("Leg", {0, -1}, {0.2, 1},
                   {body(),
                    {{"type", "HingeJoint2D"},
                     {"connectedBody", "Torso"},
                     {"anchor", {0, 0.5}},
                     {"autoConnectedAnchor", true},
                     {"useLimits", true},
                     {"lowerAngle", -20},
                     {"upperAngle", 20}}});
    load({{"objects", {torso, leg}}});
    // 720 degrees per second is 14.4 per step, enough to pass the 20 degree limit within two
    // steps, so the limit is really put to work. The check allows 2 degrees of overshoot.
    rb("Leg").setAngularVelocity(720);
    for (int i = 0; i < 50; ++i) {
        steps(1);
        Vec2 pivot = obj("Leg").transformPoint({0, 0.5f});
        EXPECT_NEAR(pivot.x, 0.f, 0.02f);
        EXPECT_NEAR(pivot.y, -0.5f, 0.02f);
        EXPECT_LE(std::abs(obj("Leg").rotation()), 20.f + 2.f);
    }
    EXPECT_TRUE(obj("Leg").getComponent<HingeJoint2D>()->connected());
}

// assets/data/physics.json: gravity, layer names and the pairs that do not collide.
TEST_F(PhysicsTest, SettingsComeFromTheDataFile) {
    namespace fs = std::filesystem;
    // Puts the engine's assets directory back when the test ends, even through a failed ASSERT or
    // an exception, because the loop below redirects it.
    struct RestoreAssets {
        fs::path saved = engine().assetsDir();
        ~RestoreAssets() { engine().setAssetsDir(saved); }
    } restore;
    // The process id keeps test runs going on at the same time out of one another's files.
    fs::path dir = fs::temp_directory_path() / ("redazev-physics-" + std::to_string(::getpid()));
    struct Case {
        const char* text;
        // The valid text names layers both by name and by number, and ["Fighter", 9] is layer 9
        // against itself. The invalid ones have a gravity with one component and a layer name that
        // was not declared.
        bool valid;
    } cases[] = {
        {R"({"gravity": [0, -20], "layers": {"names": {"Weapon": 8, "Fighter": 9}},
             "collision matrix": [["Weapon", "Weapon"], ["Fighter", 9]]})",
         true},
        {R"({"gravity": [0]})", false},
        {R"({"collision matrix": [["Nowhere", 1]]})", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fs::path assets = dir / std::to_string(n++);
        fs::create_directories(assets / "data");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the world reads it.
        std::ofstream(assets / "data" / "physics.json") << c.text;
        engine().setAssetsDir(assets);
        // The settings are read when a scene first asks for its PhysicsWorld, so a new scene is
        // needed after the directory changes, and a bad file throws at that request.
        auto& s = emptyScene();
        if (!c.valid) {
            EXPECT_THROW(s.system<PhysicsWorld>(), ContentError);
            continue;
        }
        auto& w = s.system<PhysicsWorld>();
        EXPECT_EQ(w.gravity(), Vec2(0, -20));
        EXPECT_EQ(w.layerIndex("Fighter"), 9);
        // An unknown name adds nothing to a mask, giving 256 + 512 = 768, whereas in the collision
        // matrix it is an error.
        EXPECT_EQ(w.layerMask({"Weapon", "Fighter", "Unknown"}), (1u << 8) | (1u << 9));
        EXPECT_FALSE(w.layersCollide(8, 8));
        EXPECT_FALSE(w.layersCollide(9, 9));
        EXPECT_TRUE(w.layersCollide(8, 9));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
