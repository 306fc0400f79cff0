/*
 * Exercises the animation controller and its player, from controller JSON down to the values clips
 * leave on objects and components. Many tests build a small rig, give an Animator a controller
 * made from inline JSON, and call step() with chosen times, so expected states, poses and event
 * counts can be worked out by hand. Others run whole engine frames, where time scale, enabling and
 * scene loading come into play, or load the shipped controllers by name. Two small components
 * stand at the receiving end: one holds fields that curves write, the other counts the operations
 * that clip events call. The last test needs no scene and checks the short keys by which parameter
 * names are compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimController.h"
#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Fields.h"
#include "tests/platform/EngineTestUtil.h"

namespace eng {

// A stand-in for a UI image or sprite: a colour and a fill the clips reach through the declared fields.
class AnimTestTint : public Component {
    ENG_COMPONENT(AnimTestTint)
  public:
    // Each channel starts at a different value, so a test can tell a channel the clip left alone
    // from one it wrote.
    Color color{0.2f, 0.4f, 0.6f, 1};
    float fill = 1;
    int frame = 0;
    std::string picture = "start";
    // The strings given here are what a curve's "field" entry must match. Between them the four
    // fields cover a colour, a float, an integer and a string, which are animated differently:
    // numbers are interpolated, strings are held from key to key.
    static void describe(TypeBuilder<AnimTestTint>& b) {
        b.field("color", &AnimTestTint::color)
            .field("fill", &AnimTestTint::fill)
            .field("frame", &AnimTestTint::frame)
            .field("picture", &AnimTestTint::picture);
    }
};
ENG_REGISTER(AnimTestTint)

// Counts the named operations clip events send to the animator's object.
class AnimTestListener : public Component {
    ENG_COMPONENT(AnimTestListener)
  public:
    int shots = 0;
    // One entry per call, in call order, so args.size() stays equal to shots.
    std::vector<std::string> args;
    void Shot(std::string arg) {
        ++shots;
        args.push_back(arg);
    }
    // A clip event's "name" is matched against this string, so renaming the operation here means
    // changing the events in the test clips too.
    static void describe(TypeBuilder<AnimTestListener>& b) { b.operation("Shot", &AnimTestListener::Shot); }
};
// Registration lets a scene document create the listener by its type name, as stickmanScene does.
ENG_REGISTER(AnimTestListener)

namespace {

using nlohmann::json;

// Parses the document on the spot. Bad content throws ContentError from here, which
// BadControllersAreContentErrors relies on.
std::shared_ptr<const AnimController> controllerOf(const json& doc) {
    return AnimController::fromJson(doc, "test");
}

// Tests that use makeAnimator get a fresh scene from each call, which is why they can call it
// inside a loop. Tests that load their own scene leave the three pointers below null.
class AnimatorTest : public test::EngineFixture {
  protected:
    // An object with an animator and an event listener, plus a small rig Body/ArmL.
    Animator& makeAnimator(const json& doc) {
        // Replaces the current scene, so an Animator reference or rig pointer kept from an earlier
        // call must not be used after this.
        emptyScene();
        Object& root = scene().createObject("Fighter");
        Object& body = scene().createObject("Body", &root);
        arm = &scene().createObject("ArmL", &body);
        tint = &arm->addComponent<AnimTestTint>();
        // The listener sits on the same object as the Animator because clip events are sent to
        // that object, not to the children the curves move.
        listener = &root.addComponent<AnimTestListener>();
        Animator& a = root.addComponent<Animator>();
        a.setController(controllerOf(doc));
        return a;
    }
    // Not owned: the scene owns the objects, and these pointers hold only until the next scene is
    // loaded.
    Object* arm = nullptr;
    AnimTestTint* tint = nullptr;
    AnimTestListener* listener = nullptr;
};

// A one-second clip with no curves and a single event halfway, so the number of shots depends only
// on how often playback passes 0.5.
json shotClip(bool loop) {
    return {{"length", 1.0},
            {"loop", loop},
            {"curves", json::array()},
            {"events", {{{"time", 0.5}, {"name", "Shot"}, {"arg", "bang"}}}}};
}

TEST_F(AnimatorTest, EventFiresOncePerPassThroughItsTime) {
    struct Case {
        const char* what;
        bool loop;
        std::vector<float> steps;
        int shots;
    };
    std::vector<float> sixty(60, 1.f / 60);       // one second
    // 160 frames of 1/60 s make about 2.67 s, which passes the event at 0.5, 1.5 and 2.5: three
    // shots when looping, one when not.
    std::vector<float> sixtyMore(160, 1.f / 60);  // over two and a half seconds
    // The hard cases are frames that land on or leap over the event. Steps of 0.25 reach exactly
    // 0.5 on the second step, and the third must not fire it again. A single step of 2.2 s passes
    // 0.5 and 1.5, so both shots are due within one call.
    const Case cases[] = {
        {"frame by frame through one pass", true, sixty, 1},
        {"one big frame over the time", true, {0.7f}, 1},
        {"frame landing exactly on it", true, {0.25f, 0.25f, 0.25f}, 1},
        {"frame by frame over three loops", true, sixtyMore, 3},
        {"one frame over two loops", true, {2.2f}, 2},
        {"a clip that does not loop passes once", false, sixtyMore, 1},
        {"not reached yet", true, {0.2f, 0.2f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator& a = makeAnimator({{"states", {{{"name", "shoot"}, {"clip", shotClip(c.loop)}}}}});
        // Stepping the animator directly keeps each time exact and leaves the rest of the engine
        // out of the count.
        for (float dt : c.steps) a.step(dt);
        EXPECT_EQ(listener->shots, c.shots);
        if (c.shots > 0) {
            EXPECT_EQ(listener->args.front(), "bang");
        }
    }
}

TEST_F(AnimatorTest, EventAtTimeZeroFiresOnEntryAndEachLoop) {
    // No "loop" is given, and the clip is still expected to go round: looping is the default.
    json clip = {{"length", 0.5}, {"events", {{{"time", 0}, {"name", "Shot"}}}}};
    Animator& a = makeAnimator({{"states", {{{"name", "s"}, {"clip", clip}}}}});
    a.step(0.1f);
    EXPECT_EQ(listener->shots, 1);
    // Time is now 0.4 in a clip of 0.5, still in the first loop, so the event at 0 must not
    // repeat.
    a.step(0.3f);
    EXPECT_EQ(listener->shots, 1);
    a.step(0.2f);  // 0.6: passed the start of the second loop
    EXPECT_EQ(listener->shots, 2);
    a.play("s");  // from the start again: the event fires once more
    a.step(0.01f);
    EXPECT_EQ(listener->shots, 3);
}

// A small state machine shared by several tests. The first state listed, idle, is the one a new
// animator starts in. The clips have no curves and last one second, so normalized time equals
// seconds. "from" may be "any", one name or a list of names, and jump turns looping off on the
// state rather than in its clip.
json locomotion() {
    json empty = {{"length", 1.0}};
    return {
        {"parameters",
         {{{"name", "Speed"}, {"type", "float"}},
          {{"name", "isCrouch"}, {"type", "bool"}},
          {{"name", "WeaponClass"}, {"type", "int"}},
          {{"name", "Jump"}, {"type", "trigger"}}}},
        {"states",
         {{{"name", "idle"}, {"clip", empty}},
          {{"name", "run"}, {"clip", empty}},
          {{"name", "crouch"}, {"clip", empty}},
          {{"name", "pistol"}, {"clip", empty}},
          {{"name", "jump"}, {"clip", empty}, {"loop", false}}}},
        {"transitions",
         {{{"from", "any"}, {"to", "jump"}, {"conditions", {{{"param", "Jump"}, {"op", "trigger"}}}}},
          {{"from", "jump"}, {"to", "idle"}, {"hasExitTime", true}, {"exitTime", 1}},
          {{"from", "idle"},
           {"to", "run"},
           {"conditions", {{{"param", "Speed"}, {"op", "greater"}, {"value", 0.1}}}}},
          {{"from", "run"},
           {"to", "idle"},
           {"conditions", {{{"param", "Speed"}, {"op", "less"}, {"value", 0.1}}}}},
          {{"from", "idle"}, {"to", "crouch"}, {"conditions", {{{"param", "isCrouch"}, {"op", "true"}}}}},
          {{"from", "crouch"}, {"to", "idle"}, {"conditions", {{{"param", "isCrouch"}, {"op", "false"}}}}},
          {{"from", {"idle", "run"}},
           {"to", "pistol"},
           {"conditions", {{{"param", "WeaponClass"}, {"op", "equals"}, {"value", 1}}}}}}},
    };
}

TEST_F(AnimatorTest, TransitionsFollowFloatBoolIntAndTriggerParameters) {
    Animator& a = makeAnimator(locomotion());
    EXPECT_EQ(a.currentStateName(), "idle");
    // 4.5 is above the 0.1 threshold for run; going back to 0 falls below it and returns to idle.
    // Every change is made before a step because transitions are evaluated while stepping.
    a.setFloat("Speed", 4.5f);
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "run");
    a.setFloat("Speed", 0);
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "idle");

    a.setBool("isCrouch", true);
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "crouch");
    a.setBool("isCrouch", false);
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "idle");

    a.setTrigger("Jump");
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "jump");
    EXPECT_FALSE(a.getBool("Jump")) << "a trigger is used up by the transition it fires";
    // The exit time of 1 is a share of the clip's one second. After 0.5 s jump must hold; the
    // further 0.6 s brings it to about 1.1, past the exit.
    a.step(0.5f);
    EXPECT_EQ(a.currentStateName(), "jump") << "leaves only at its exit time";
    a.step(0.6f);
    EXPECT_EQ(a.currentStateName(), "idle");

    a.setInt("WeaponClass", 1);
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "pistol");
    EXPECT_EQ(a.getInt("WeaponClass"), 1);
}

TEST_F(AnimatorTest, ParametersOfAnotherKindOrUnknownAreIgnored) {
    Animator& a = makeAnimator(locomotion());
    // If the bool were stored in the float as 1, it would pass the 0.1 threshold and the step
    // below would move to run. Staying in idle shows that nothing was written.
    a.setBool("Speed", true);
    a.setFloat("Nope", 3);
    EXPECT_EQ(a.getFloat("Speed"), 0);
    EXPECT_FALSE(a.hasParameter("Nope"));
    a.step(1.f / 60);
    EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsStartEvenWhenPlaying) {
    Animator& a = makeAnimator(locomotion());
    a.play("pistol");
    a.step(0.3f);
    EXPECT_NEAR(a.normalizedTime(), 0.3f, 1e-5);
    // play() takes effect at once, without a step: state name and time are read straight after the
    // call.
    a.play("pistol");
    EXPECT_EQ(a.currentStateName(), "pistol");
    EXPECT_EQ(a.normalizedTime(), 0);
    // An unknown name is ignored without an exception and leaves the current state playing.
    a.play("no such state");
    EXPECT_EQ(a.currentStateName(), "pistol");
}

// One curve for each way a transform is driven: an interpolated angle, a flag held between keys,
// and an offset relative to the object's own pose. Each key is a pair of time and value.
json armClip() {
    return {
        {"length", 1.0},
        {"curves",
         {{{"path", "Body/ArmL"}, {"property", "rotation"}, {"keys", {{0, 0}, {1, 90}}}},
          {{"path", "Body/ArmL"}, {"property", "active"}, {"keys", {{0, true}, {0.5, false}}}},
          {{"path", "Body"}, {"property", "position.y"}, {"relative", true}, {"keys", {{0, 0}, {1, -1}}}}}}};
}

TEST_F(AnimatorTest, ClipDrivesChildrenByPath) {
    Animator& a = makeAnimator({{"states", {{{"name", "wave"}, {"clip", armClip()}}, {{"name", "still"}}}}});
    Object& body = *a.object().findChild("Body");
    // Set after the controller is assigned but before the first step, and the relative curve must
    // build on it: 2 plus a quarter of -1 gives 1.75.
    body.setLocalPosition({0, 2, 0});
    a.step(0.25f);
    EXPECT_NEAR(arm->localRotation(), 22.5f, 1e-4);
    EXPECT_TRUE(arm->activeSelf());
    EXPECT_NEAR(body.localPosition().y, 1.75f, 1e-5) << "relative curves add to the bound pose";
    // Time is now 0.75. The angle is 0.75 * 90 = 67.5 even though the arm was switched off at 0.5:
    // a child the clip hides is still driven, otherwise a later key could not show it again.
    a.step(0.5f);
    EXPECT_NEAR(arm->localRotation(), 67.5f, 1e-4);
    EXPECT_FALSE(arm->activeSelf()) << "the active flag is held from its key on";
    // The state "still" has no clip, so whatever the previous clip changed has to return to its
    // value from before.
    a.play("still");
    a.step(0.1f);
    EXPECT_EQ(arm->localRotation(), 0) << "a state that does not animate the arm puts it back";
    EXPECT_TRUE(arm->activeSelf());
    EXPECT_NEAR(body.localPosition().y, 2.f, 1e-5);
}

TEST_F(AnimatorTest, MissingChildIsSkipped) {
    // The curve with the missing child comes first on purpose: skipping it must not stop the one
    // after it. That one has a single key, which holds its value of 5 at any time.
    json clip = {{"curves",
                  {{{"path", "Nobody"}, {"property", "rotation"}, {"keys", {{0, 5}, {1, 9}}}},
                   {{"path", "Body/ArmL"}, {"property", "rotation"}, {"keys", {{0, 5}}}}}}};
    Animator& a = makeAnimator({{"states", {{{"name", "s"}, {"clip", clip}}}}});
    a.step(0.1f);
    EXPECT_EQ(arm->localRotation(), 5);
}

TEST_F(AnimatorTest, ClipDrivesDeclaredFieldsOfComponents) {
    // Over one second alpha runs 1 to 0, fill 0 to 1 and frame 0 to 4, while picture switches at
    // 0.5. At 0.25 that gives 0.75, 0.25, 1 and "a"; at 0.75 alpha is 0.25, frame is 3 and picture
    // is "b".
    json clip = {{"length", 1.0},
                 {"curves",
                  {{{"path", "Body/ArmL"},
                    {"component", "AnimTestTint"},
                    {"field", "color"},
                    {"channel", "a"},
                    {"keys", {{0, 1}, {1, 0}}}},
                   {{"path", "Body/ArmL"},
                    {"component", "AnimTestTint"},
                    {"field", "fill"},
                    {"keys", {{0, 0}, {1, 1}}}},
                   {{"path", "Body/ArmL"},
                    {"component", "AnimTestTint"},
                    {"field", "frame"},
                    {"keys", {{0, 0}, {1, 4}}}},
                   {{"path", "Body/ArmL"},
                    {"component", "AnimTestTint"},
                    {"field", "picture"},
                    {"keys", {{0, "a"}, {0.5, "b"}}}}}}};
    // Without a "channel" the curve drives the whole colour. Its keys mix the two accepted
    // notations, a hex string and a list of four numbers, and halfway between them red and alpha
    // are both 0.5.
    json fade = {{"length", 1.0},
                 {"curves",
                  {{{"path", "Body/ArmL"},
                    {"component", "AnimTestTint"},
                    {"field", "color"},
                    {"keys", {{0, "#000000ff"}, {1, {1, 1, 1, 0}}}}}}}};
    Animator& a =
        makeAnimator({{"states", {{{"name", "s"}, {"clip", clip}}, {{"name", "fade"}, {"clip", fade}}}}});
    a.step(0.25f);
    EXPECT_NEAR(tint->color.a, 0.75f, 1e-5);
    EXPECT_EQ(tint->color.r, 0.2f) << "other channels stay as the component has them";
    EXPECT_NEAR(tint->fill, 0.25f, 1e-5);
    EXPECT_EQ(tint->frame, 1);
    EXPECT_EQ(tint->picture, "a");
    // This fails if the alpha curve writes back a whole colour remembered from earlier instead of
    // only its own channel.
    tint->color.g = 0.9f;  // game code changes a channel the clip does not drive
    a.step(0.5f);
    EXPECT_NEAR(tint->color.a, 0.25f, 1e-5);
    EXPECT_EQ(tint->color.g, 0.9f);
    EXPECT_EQ(tint->frame, 3);
    EXPECT_EQ(tint->picture, "b");
    a.play("fade");
    a.step(0.5f);
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-5);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, CrossfadeBlendsTransforms) {
    json doc = {
        {"parameters", {{{"name", "go"}, {"type", "bool"}}}},
        {"states",
         {{{"name", "a"},
           {"clip", {{"curves", {{{"path", "Body/ArmL"}, {"property", "rotation"}, {"keys", {{0, 0}}}}}}}}},
          {{"name", "b"},
           {"clip",
            {{"curves", {{{"path", "Body/ArmL"}, {"property", "rotation"}, {"keys", {{0, 100}}}}}}}}}}},
        {"transitions",
         {{{"from", "a"},
           {"to", "b"},
           {"duration", 0.2},
           {"conditions", {{{"param", "go"}, {"op", "true"}}}}}}}};
    Animator& a = makeAnimator(doc);
    a.step(0.1f);
    a.setBool("go", true);
    // The step that starts the transition shows the old pose in full. The next 0.1 s is half of
    // the 0.2 s duration, so 0 and 100 blend to 50, and another 0.1 s completes it.
    a.step(0.1f);
    EXPECT_TRUE(a.inTransition());
    EXPECT_EQ(arm->localRotation(), 0);
    a.step(0.1f);
    EXPECT_NEAR(arm->localRotation(), 50, 1e-3);
    a.step(0.1f);
    EXPECT_FALSE(a.inTransition());
    EXPECT_EQ(arm->localRotation(), 100);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessUnscaled) {
    Animator& scaled = makeAnimator(locomotion());
    // A second object in the same scene, so both animators see the same frames and differ only in
    // unscaledTime.
    Object& menu = scene().createObject("Menu");
    Animator& unscaled = menu.addComponent<Animator>();
    unscaled.setController(controllerOf(locomotion()));
    unscaled.unscaledTime = true;
    frames(6);
    float before = scaled.stateTime();
    EXPECT_GT(before, 0);
    engine().setTimeScale(0);
    frames(30);
    EXPECT_EQ(scaled.stateTime(), before);
    // The unscaled animator counts all 6 + 30 frames, 0.6 s, while the other keeps the time of the
    // first 6.
    EXPECT_NEAR(unscaled.stateTime(), 36.f / 60, 1e-4);
}

TEST_F(AnimatorTest, DisabledFreezesAndHiddenObjectStartsOver) {
    Animator& a = makeAnimator(locomotion());
    a.play("pistol");
    frames(6);
    float t = a.stateTime();
    // Disabling the component only pauses it: state and time survive and playback goes on from
    // there. Switching the whole object off and on discards them, and idle is back at once,
    // without a frame in between.
    a.setEnabled(false);
    frames(6);
    EXPECT_EQ(a.stateTime(), t);
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "pistol");
    EXPECT_GT(a.stateTime(), t);
    a.object().setActive(false);
    a.object().setActive(true);
    EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, BadControllersAreContentErrors) {
    json clipBadProperty = {{"curves", {{{"path", "A"}, {"property", "colour"}, {"keys", {{0, 1}}}}}}};
    // Each document has one fault: no states, a transition to an unknown state, a bool test on a
    // float, a transition with neither condition nor exit time, an unknown clip name, an unknown
    // property, keys out of time order, and an unknown entry in a state. Keep the rest of a new
    // case valid, or it may throw for another reason.
    const json cases[] = {
        {{"states", json::array()}},
        {{"states", {{{"name", "a"}}}},
         {"transitions", {{{"from", "a"}, {"to", "b"}, {"hasExitTime", true}}}}},
        {{"parameters", {{{"name", "f"}, {"type", "float"}}}},
         {"states", {{{"name", "a"}}}},
         {"transitions", {{{"from", "a"}, {"to", "a"}, {"conditions", {{{"param", "f"}, {"op", "true"}}}}}}}},
        {{"states", {{{"name", "a"}}}}, {"transitions", {{{"from", "a"}, {"to", "a"}}}}},
        {{"states", {{{"name", "a"}, {"clip", "missing"}}}}},
        {{"states", {{{"name", "a"}, {"clip", clipBadProperty}}}}},
        {{"states",
          {{{"name", "a"},
            {"clip", {{"curves", {{{"property", "rotation"}, {"keys", {{1, 0}, {0, 1}}}}}}}}}}}},
        {{"states", {{{"name", "a"}, {"spede", 2}}}}},
    };
    for (const json& doc : cases) EXPECT_THROW(controllerOf(doc), ContentError) << doc.dump();
}

// The shipped controllers load, and every attack state raises the shot event once per swing or shot.
TEST_F(AnimatorTest, ShippedControllersLoad) {
    // The animation library is a system of the scene, so there has to be a scene before it can be
    // asked for.
    emptyScene();
    auto& lib = scene().system<AnimLibrary>();
    auto stickman = lib.controller("stickman");
    for (const char* s :
         {"idle", "run", "run back", "air", "crouch", "pistol", "avtomat", "pistol Shoot", "pistol Shoot run",
          "avtomat Shoot", "avtomat Shoot run", "Hit", "Hit weapon", "Damage", "Reload"})
        EXPECT_GE(stickman->stateIndex(s), 0) << s;
    for (const char* s :
         {"pistol Shoot", "pistol Shoot run", "avtomat Shoot", "avtomat Shoot run", "Hit", "Hit weapon"}) {
        const auto& clip = *stickman->states[stickman->stateIndex(s)].clip;
        // Stops the test when the count is wrong, because events[0] is read next.
        ASSERT_EQ(clip.events.size(), 1u) << s;
        EXPECT_EQ(clip.events[0].operation, "Shot") << s;
        EXPECT_LT(clip.events[0].time, clip.length) << s;
    }
    // Setting an unknown parameter is silently ignored, so a name changed in the controller would
    // otherwise show up only as a fighter that no longer reacts.
    for (const char* p : {"speed move", "isBack", "weapon type", "Wait", "isSit", "isGround"})
        EXPECT_GE(stickman->paramIndex(p), 0) << p;
    for (const char* name : {"ui_window", "fade"}) {
        auto c = lib.controller(name);
        EXPECT_GE(c->stateIndex("Open"), 0) << name;
        EXPECT_GE(c->stateIndex("Close"), 0) << name;
    }
    EXPECT_THROW(lib.controller("no_such_controller"), ContentError);
}

// The rig of the stickman controller, loaded from a scene file like the fighters' templates.
json stickmanScene(const std::string& controller) {
    auto bone = [](const char* name, json children = json::array()) {
        return json{{"name", name}, {"children", children}};
    };
    // Curves find bones by path, such as Body/LegL, and skip a missing child without an error.
    // Names and nesting must therefore agree with the controller, or that part simply stays
    // unposed.
    json body = bone("Body", {bone("Torso", {bone("Head"), bone("ArmL", {bone("ForearmL")}),
                                             bone("ArmR", {bone("ForearmR", {bone("Weapon")})})}),
                              bone("LegL", {bone("ShinL")}), bone("LegR", {bone("ShinR")})});
    return {{"objects",
             {{{"name", "Fighter"},
               {"components",
                {{{"type", "Animator"}, {"controller", controller}}, {{"type", "AnimTestListener"}}}},
               {"children", {body}}}}}};
}

TEST_F(AnimatorTest, StickmanAttacksShootOnceAndSettle) {
    for (const char* attack :
         {"pistol Shoot", "pistol Shoot run", "avtomat Shoot", "avtomat Shoot run", "Hit", "Hit weapon"}) {
        SCOPED_TRACE(attack);
        Scene& s = load(stickmanScene("stickman"));
        Object& fighter = *s.find("Fighter");
        auto& a = *fighter.getComponent<Animator>();
        frames(2);
        a.play(attack);
        // One second is enough for each attack to end and return to idle by itself, with the shot
        // raised exactly once on the way.
        frames(60);
        EXPECT_EQ(fighter.getComponent<AnimTestListener>()->shots, 1);
        EXPECT_EQ(a.currentStateName(), "idle");
        EXPECT_NE(s.find("Fighter/Body/LegL")->localRotation(), 0) << "the rig is posed";
    }
}

TEST_F(AnimatorTest, StickmanFollowsThePlayersParameters) {
    Scene& s = load(stickmanScene("stickman"));
    auto& a = *s.find("Fighter")->getComponent<Animator>();
    struct Step {
        float speed;
        bool back, sit, ground, wait;
        int weapon;
        const char* state;
    };
    // The rows run one after another on the same animator, so each also tests the way out of the
    // state before it. Weapon type 2 gives avtomat while Wait is set but idle once it is not, and
    // moving backwards wins over the pistol stance in the second row.
    const Step steps[] = {
        {4.5f, false, false, true, false, 0, "run"},  {2.f, true, false, true, true, 1, "run back"},
        {0.f, false, false, true, true, 1, "pistol"}, {0.f, false, false, true, true, 2, "avtomat"},
        {0.f, false, true, true, false, 0, "crouch"}, {0.f, false, false, false, false, 0, "air"},
        {0.f, false, false, true, false, 2, "idle"},
    };
    for (const Step& st : steps) {
        a.setFloat("speed move", st.speed);
        a.setBool("isBack", st.back);
        a.setBool("isSit", st.sit);
        a.setBool("isGround", st.ground);
        a.setBool("Wait", st.wait);
        a.setInt("weapon type", st.weapon);
        // Several frames per row leave room for a change that needs more than one transition.
        frames(3);
        EXPECT_EQ(a.currentStateName(), st.state);
    }
}

TEST_F(AnimatorTest, UnknownControllerInASceneIsAContentError) {
    try {
        load(stickmanScene("no_such_controller"));
        // Reached only if loading did not throw. FAIL records the failure and returns, so the
        // handler below is not involved.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // The error must name both the object and the field, so that a content author can find the
        // wrong entry in the scene.
        EXPECT_EQ(e.objectPath(), "Fighter");
        EXPECT_EQ(e.field(), "controller");
    }
}

// While a window's opening plays, the object says how much larger it will stand at the end, so its
// pictures are made once at that size; a closing one keeps the size it closes from; no scale clip, 1.
TEST_F(AnimatorTest, AScaleClipPlayingOnceTellsTheScaleItSettlesAt) {
    emptyScene();
    auto ui = scene().system<AnimLibrary>().controller("ui_window");
    Object& window = scene().createObject("Window");
    Animator& a = window.addComponent<Animator>();
    a.setController(ui);
    a.play("Open");
    a.step(0.001f);
    // Current scale times scaleSettling() is the final scale, here 1. With the window at 0.8, for
    // instance, the factor has to be 1.25. The product must hold at any moment of the clip, so it
    // is checked again later on.
    EXPECT_NEAR(window.localScale().x * window.scaleSettling(), 1.f, 0.01f);
    a.step(0.12f);
    EXPECT_NEAR(window.localScale().x * window.scaleSettling(), 1.f, 0.01f);
    a.step(0.5f);
    EXPECT_FLOAT_EQ(window.scaleSettling(), 1.f) << "ended";
    a.play("Close");
    // Closing shrinks from 1, and the product stays at 1 because the factor refers to the size the
    // clip started from, not the one it ends at.
    a.step(0.2f);
    EXPECT_NEAR(window.localScale().x * window.scaleSettling(), 1.f, 0.01f) << "drawn at the size it closes from";
    a.play("Click");
    a.step(0.05f);
    // Once the animator is off, nothing will carry the scale to its end, so the factor must fall
    // back to 1 instead of keeping its last value.
    a.setEnabled(false);
    EXPECT_FLOAT_EQ(window.scaleSettling(), 1.f) << "switched off mid-clip";
}

}  // namespace
}  // namespace eng

namespace {

// Parameter names compare by their key when they are short: two names of any length up to past the
// key's reach, differing in one byte at any place, must never be taken for one another.
TEST(AnimParamKeyTest, NamesDifferingInOneByteNeverMatch) {
    // Runs past 16, the longest name a key can settle alone, so lengths on both sides of that
    // limit are covered.
    for (size_t len = 0; len <= 20; ++len) {
        const std::string name(len, 'a');
        // The second key is made from a separate copy of the string, so equality has to come from
        // the characters and not from a shared address.
        EXPECT_TRUE(eng::AnimParamKey::of(name) == eng::AnimParamKey::of(std::string(name)));
        // Only the length differs here, and the keys must differ even beyond 16 bytes, as with 20
        // against 21 letters.
        EXPECT_FALSE(eng::AnimParamKey::of(name) == eng::AnimParamKey::of(name + "a")) << len;
        for (size_t at = 0; at < len; ++at) {
            std::string other = name;
            other[at] = 'b';
            const bool keysMatch = eng::AnimParamKey::of(name) == eng::AnimParamKey::of(other);
            // Longer names may share a key; it then says their bytes must be compared.
            const bool trusted = eng::AnimParamKey::of(name).settles();
            // Equal keys for different names are allowed only when settles() is false, which tells
            // the caller to compare the full names.
            EXPECT_FALSE(keysMatch && trusted) << "length " << len << ", byte " << at;
            // Pins the limit exactly: true at 16, false at 17. For the empty name this loop does
            // not run, so only the two comparisons above cover it.
            EXPECT_EQ(trusted, len <= 16);
        }
    }
}

}  // namespace
