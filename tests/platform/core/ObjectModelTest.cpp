/*
 * Runs scenes in the engine fixture and checks how objects and components live: the order of
 * life-cycle calls, weak references, copies, routines, lookups, transforms and errors in content.
 * Small component kinds defined here make this visible by writing to a shared journal, marking
 * times or counting updates. A test builds a scene from JSON or by calls, steps it with frames(),
 * then compares what was recorded. Several effects, such as start and destroy, only show after a
 * frame has run, so the place of each frames() call matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "tests/platform/EngineTestUtil.h"

namespace {
using namespace eng;

// Shared by all Recorders in the order their calls come. It outlives a single test, so
// ObjectModelTest empties it in SetUp.
std::vector<std::string> journal;

// Records every life-cycle call with its object name.
class Recorder : public eng::Component {
    ENG_COMPONENT(Recorder)
  public:
    std::string label;
    int updates = 0;
    // The label comes from the scene's JSON. A Recorder added by addComponent keeps an empty one,
    // so its entries end in a space, as in "destroy ".
    static void describe(eng::TypeBuilder<Recorder>& b) { b.field("label", &Recorder::label); }
    void awake() override { journal.push_back("awake " + label); }
    void onEnable() override { journal.push_back("enable " + label); }
    void onDisable() override { journal.push_back("disable " + label); }
    void start() override { journal.push_back("start " + label); }
    void update() override {
        // Only the first update is written, which is enough to compare with start and keeps the
        // journal short over many frames.
        if (updates++ == 0) journal.push_back("update " + label);
    }
    void onDestroy() override { journal.push_back("destroy " + label); }
};
ENG_REGISTER(Recorder)

// Holds references, for the copy and weak-reference tests.
class Linker : public eng::Component {
    ENG_COMPONENT(Linker)
  public:
    eng::Ref<eng::Object> inner;
    eng::Ref<eng::Object> outer;
    eng::Ref<Recorder> recorder;
    std::vector<eng::Ref<eng::Object>> list;
    int count = 0;
    // The names given here are the ones used from outside: field names are keys in the JSON, and
    // "Add" is what Object::send looks up. Renaming one breaks the scenes and calls below even
    // though the code still compiles.
    static void describe(eng::TypeBuilder<Linker>& b) {
        b.field("inner", &Linker::inner)
            .field("outer", &Linker::outer)
            .field("recorder", &Linker::recorder)
            .field("list", &Linker::list)
            .field("count", &Linker::count)
            .operation("Add", &Linker::Add);
    }
    void Add(int n) { count += n; }
};
ENG_REGISTER(Linker)

// A partner known only by its declaration where the reference is held, as game headers hold theirs.
class Partner;
struct PartnerHolder {
    eng::Ref<Partner> partner;
};
// Must stay below PartnerHolder: defined earlier, Partner would be a complete type there and the
// test would no longer cover a reference to a type that is only declared.
class Partner : public eng::Component {
    ENG_COMPONENT(Partner)
  public:
    static void describe(eng::TypeBuilder<Partner>&) {}
};
ENG_REGISTER(Partner)

// Runs one routine that marks the game time of each step.
class Timer : public eng::Component {
    ENG_COMPONENT(Timer)
  public:
    std::vector<double> marks;
    static void describe(eng::TypeBuilder<Timer>&) {}
    // Leaves three marks: after a one second wait, one frame later, and after the nested routine's
    // half second. At scale 1 they fall near 1.0, 1.017 and 1.517.
    eng::Routine Ticks() {
        co_await eng::WaitSeconds{1.f};
        // The waits count game time, so the marks use unscaled time; scaled time would read about
        // the same at each scale and hide the stretching.
        marks.push_back(eng::gameTime().unscaledTime);
        co_await eng::NextFrame{};
        marks.push_back(eng::gameTime().unscaledTime);
        // Awaiting another routine holds this one until the inner one has ended, so the third mark
        // includes its wait.
        co_await Inner();
        marks.push_back(eng::gameTime().unscaledTime);
    }
    eng::Routine Inner() { co_await eng::WaitSeconds{0.5f}; }
};
ENG_REGISTER(Timer)

// Counts its updates; on the frame asked for it first does something to the others.
class Stepper : public eng::Component {
    ENG_COMPONENT(Stepper)
  public:
    // Null until a test hands over a counter, so frames run before that are not counted.
    int* updates = nullptr;
    std::function<void()> onFirstUpdate;
    static void describe(eng::TypeBuilder<Stepper>&) {}
    void update() override {
        if (updates) ++*updates;
        // The action is moved into a local and the member cleared before the call. A moved-from
        // std::function has an unspecified value, so without the clearing it might run again in a
        // later frame. The local also keeps the callable alive while it changes this component or
        // its object.
        if (auto act = std::move(onFirstUpdate)) {
            onFirstUpdate = nullptr;
            act();
        }
    }
};
ENG_REGISTER(Stepper)

using nlohmann::json;

// Builds the JSON for an object with one Recorder whose label equals the object's name, so journal
// entries can be matched to objects. Children are further results of this function, nested as deep
// as needed.
json recorderObject(const std::string& name, bool active = true, json children = json::array()) {
    return {{"name", name},
            {"active", active},
            {"components", {{{"type", "Recorder"}, {"label", name}}}},
            {"children", children}};
}

class ObjectModelTest : public eng::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
    // Gives the place of the first matching entry. A missing entry fails the test but still
    // returns journal.size(), so the comparison that follows runs with a defined value.
    size_t indexOf(const std::string& entry) {
        auto it = std::find(journal.begin(), journal.end(), entry);
        EXPECT_NE(it, journal.end()) << entry;
        return it - journal.begin();
    }
};

TEST_F(ObjectModelTest, CreationOfAllBeforeAnyStartAndStartBeforeFirstFrame) {
    load({{"objects", {recorderObject("A", true, {recorderObject("B")}), recorderObject("C")}}});
    // On load, awake runs through the whole tree, parents before children and B before its
    // parent's sibling C, and only then does enable begin. An awake can therefore count on the
    // scene's other active objects existing, but not on their being enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"awake A", "awake B", "awake C", "enable A", "enable B",
                                                 "enable C"}));
    frames(1);
    // C is the last to start and A the first to update, so this shows the starts are finished
    // before the updates begin.
    EXPECT_LT(indexOf("start C"), indexOf("update A"));
    EXPECT_LT(indexOf("start A"), indexOf("update A"));
}

TEST_F(ObjectModelTest, InactiveObjectsWakeOnActivation) {
    Scene& s = load({{"objects", {recorderObject("Hidden", false, {recorderObject("Kid")})}}});
    frames(2);
    EXPECT_TRUE(journal.empty());
    s.find("Hidden")->setActive(true);
    // Activation in a running scene goes object by object, unlike a load: Hidden is both awake and
    // enabled before Kid wakes.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"awake Hidden", "enable Hidden", "awake Kid", "enable Kid"}));
    frames(1);
    EXPECT_LT(indexOf("start Kid"), indexOf("update Kid"));
    s.find("Hidden")->setActive(false);
    // Kid never changed its own active flag; hiding the parent reaches it, and it is called after
    // the parent.
    EXPECT_EQ(journal.back(), "disable Kid");
    s.find("Hidden")->setActive(true);
    // Awake comes once in a component's life; showing the object again repeats enable only.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "awake Kid"), 1);
}

TEST_F(ObjectModelTest, WeakReferencesReadAsNoneAfterDestroy) {
    Scene& s = emptyScene();
    Object& a = s.createObject("A");
    auto& rec = a.addComponent<Recorder>();
    eng::Ref<eng::Object> ref(a);
    eng::Ref<Recorder> cref(rec);
    s.destroy(a);
    EXPECT_TRUE(ref);  // destroy happens at the end of the frame
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(indexOf("destroy "), journal.size() - 1);
}

TEST_F(ObjectModelTest, ReferenceToADeclaredOnlyKindHoldsAndExpires) {
    Scene& s = emptyScene();
    Object& a = s.createObject("A");
    PartnerHolder holder{&a.addComponent<Partner>()};
    // Converting to a reference of the base kind must keep the same target, and the converted copy
    // must expire together with the first one.
    eng::Ref<eng::Component> asBase = holder.partner;
    EXPECT_EQ(asBase.get(), holder.partner.get());
    s.destroy(a);
    frames(1);
    EXPECT_FALSE(holder.partner);
    EXPECT_FALSE(asBase);
}

TEST_F(ObjectModelTest, DelayedDestroyCountsGameTime) {
    Scene& s = emptyScene();
    eng::Ref<eng::Object> ref(s.createObject("A"));
    s.destroy(*ref, 1.f);
    engine().setTimeScale(0.5f);
    frames(90);  // 1.5 s real, 0.75 s game
    EXPECT_TRUE(ref);
    // 121 frames make about 2.017 s real and 1.008 s of game time, just past the 1 s delay. The
    // one frame over 120 leaves room for rounding.
    frames(31);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModelTest, CopyRedirectsInnerReferencesAndKeepsOuterOnes) {
    Scene& s = load({{"objects",
                      {{{"name", "World"}},
                       {{"name", "Gun"},
                        {"components",
                         {{{"type", "Linker"},
                           {"inner", "Gun/Muzzle"},
                           {"outer", "World"},
                           {"recorder", "Gun/Muzzle"},
                           {"list", {"Gun/Muzzle", "World", nullptr}},
                           {"count", 3}}}},
                        {"children", {recorderObject("Muzzle")}}}}}});
    Object& gun = *s.find("Gun");
    // References into the copied tree must move to the copy's own objects, while those pointing
    // outside it stay. Otherwise the copy would act on the first Gun's Muzzle.
    Object& copy = s.instantiate(gun, eng::Vec3{5, 1, 0}, 0.f);
    auto* l = copy.getComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->inner.get(), copy.findChild("Muzzle"));
    // The JSON gives this field the path of an object; as its type is Ref<Recorder>, it resolves
    // to the Recorder on that object.
    EXPECT_EQ(l->recorder.get(), copy.findChild("Muzzle")->getComponent<Recorder>());
    EXPECT_EQ(l->outer.get(), s.find("World"));
    EXPECT_EQ(l->list[0].get(), copy.findChild("Muzzle"));
    EXPECT_EQ(l->list[1].get(), s.find("World"));
    // A null entry keeps its place in the list, so the indexes of the others don't shift.
    EXPECT_FALSE(l->list[2]);
    EXPECT_EQ(l->count, 3);
    EXPECT_FLOAT_EQ(copy.position().x, 5);
    // The copy keeps the name "Gun". Among siblings of the same name the path adds an index
    // counted from 0, so the second one is "Gun[1]", and find() accepts the same form.
    EXPECT_EQ(copy.path(), "Gun[1]");
    EXPECT_EQ(s.find("Gun[1]/Muzzle"), copy.findChild("Muzzle"));
}

TEST_F(ObjectModelTest, NamedOperationsReachEveryComponentOfferingThem) {
    Scene& s = emptyScene();
    Object& o = s.createObject("A");
    auto& l = o.addComponent<Linker>();
    o.addComponent<Recorder>();
    // The result is the number of components that took the call: Linker offers "Add" and Recorder
    // doesn't, so 1.
    EXPECT_EQ(o.send("Add", 4), 1);
    // The text "2" is converted to the int that Add takes, which brings count to 4 + 2 = 6.
    EXPECT_EQ(o.send("Add", std::string("2")), 1);
    EXPECT_EQ(o.send("Missing"), 0);
    EXPECT_EQ(l.count, 6);
}

struct TimeScaleCase {
    float scale;
    double firstMark;  // unscaled seconds when the 1 s game-time wait ends; < 0: never
};

class RoutineTimeScale : public eng::test::EngineFixture,
                         public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(RoutineTimeScale, GameTimeWaitsStretchWithTheScale) {
    Scene& s = emptyScene();
    auto& t = s.createObject("T").addComponent<Timer>();
    engine().setTimeScale(GetParam().scale);
    t.startRoutine(t.Ticks());
    // 300 frames are 5 s of real time. The slowest case that finishes, scale 0.45, needs 1.5 /
    // 0.45 = 3.33 s and one more frame.
    frames(300);
    if (GetParam().firstMark < 0) {
        EXPECT_TRUE(t.marks.empty());
        return;
    }
    ASSERT_EQ(t.marks.size(), 3u);
    // A wait can only end on a frame, so a mark may be off by one frame; the small extra covers
    // rounding.
    EXPECT_NEAR(t.marks[0], GetParam().firstMark, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(t.marks[1] - t.marks[0], 1.0 / 60, 1e-6);
    // Half a second of game time takes 0.5 / 0.45 = 1.11 s of real time at scale 0.45.
    EXPECT_NEAR(t.marks[2] - t.marks[1], 0.5 / GetParam().scale, 1.0 / 60 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(TimeScaleCase{1.f, 1.0}, TimeScaleCase{0.45f, 1.0 / 0.45},
                                           TimeScaleCase{0.f, -1}));

TEST_F(ObjectModelTest, RoutinesEndWithTheirComponentOrDeactivation) {
    Scene& s = emptyScene();
    Object& o = s.createObject("T");
    auto& t = o.addComponent<Timer>();
    t.startRoutine(t.Ticks());
    // Deactivation ends the routine for good instead of pausing it: 120 frames after the object is
    // shown again, twice the 1 s wait, there is still no mark.
    o.setActive(false);
    frames(120);
    o.setActive(true);
    frames(120);
    EXPECT_TRUE(t.marks.empty());
    t.startRoutine(t.Ticks());
    s.destroy(o);
    frames(120);
    // The marks went away with the component, so the scene's own count has to show that no routine
    // was left behind.
    EXPECT_EQ(s.routineCount(), 0u);
}

// A component switched on or off, shown, hidden or destroyed by another during the update pass is
// called or passed over as its turn in creation order comes, in that frame and the ones after.
struct PassChangeCase {
    const char* what;
    int actor;                                              // which of the three acts, in its update
    std::function<void(Scene&, std::vector<Stepper*>&)> act;
    std::vector<int> updatesThatFrame;                      // of the three, in the frame it acts
    std::vector<int> updatesNextFrame;
};

class PassChanges : public eng::test::EngineFixture, public ::testing::WithParamInterface<PassChangeCase> {};

TEST_P(PassChanges, TakeEffectAtEachComponentsTurn) {
    const PassChangeCase& k = GetParam();
    Scene& s = emptyScene();
    std::vector<int> counts(3);
    std::vector<Stepper*> st;
    // Creation order is also update order, so the index in st tells whether a component's turn
    // comes before or after the actor's.
    for (const char* name : {"A", "B", "C"}) st.push_back(&s.createObject(name).addComponent<Stepper>());
    // The kind of setup is picked by the text of the case: names starting with "enable" begin with
    // only the actor switched on, after one frame with all three on. A new case of that sort must
    // keep the prefix.
    if (std::string(k.what).starts_with("enable")) {
        frames(1);
        for (auto* c : st) c->setEnabled(c == st[k.actor]);
    }
    // Runs before the counters are attached, so the first start and update of each component stay
    // out of the counts.
    frames(1);
    for (size_t i = 0; i < st.size(); ++i) st[i]->updates = &counts[i];
    st[k.actor]->onFirstUpdate = [&] { k.act(s, st); };
    frames(1);
    EXPECT_EQ(counts, k.updatesThatFrame) << k.what;
    // Zeroes the values in place. The steppers hold pointers into this vector, and assigning the
    // same size doesn't reallocate; replacing the storage would leave them dangling.
    counts.assign(3, 0);
    frames(1);
    EXPECT_EQ(counts, k.updatesNextFrame) << k.what;
}

// What counts is whether the turn has passed. When C disables A, A has already run, giving {1, 1,
// 1} and then {0, 1, 1}. When C enables A, it is too late for that frame, so {0, 0, 1} and then
// {1, 0, 1}. A destroyed B still updates once more, as destruction waits for the end of the frame.
// The added D has no counter, so that case shows only that the other three are undisturbed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassChanges,
    ::testing::Values(
        PassChangeCase{"disable a later one", 0, [](Scene&, auto& st) { st[2]->setEnabled(false); },
                       {1, 1, 0}, {1, 1, 0}},
        PassChangeCase{"disable an earlier one", 2, [](Scene&, auto& st) { st[0]->setEnabled(false); },
                       {1, 1, 1}, {0, 1, 1}},
        PassChangeCase{"enable a later one", 0, [](Scene&, auto& st) { st[2]->setEnabled(true); },
                       {1, 0, 1}, {1, 0, 1}},
        PassChangeCase{"enable an earlier one", 2, [](Scene&, auto& st) { st[0]->setEnabled(true); },
                       {0, 0, 1}, {1, 0, 1}},
        PassChangeCase{"hide a later one", 0, [](Scene&, auto& st) { st[1]->object().setActive(false); },
                       {1, 0, 1}, {1, 0, 1}},
        PassChangeCase{"hide itself and show it again", 1,
                       [](Scene&, auto& st) {
                           // Happens within B's own update: B must not run twice in the frame or
                           // lose its place in the next, and C must still get its turn.
                           st[1]->object().setActive(false);
                           st[1]->object().setActive(true);
                       },
                       {1, 1, 1}, {1, 1, 1}},
        PassChangeCase{"destroy a later one", 0, [](Scene& s, auto& st) { s.destroy(st[1]->object()); },
                       {1, 1, 1}, {1, 0, 1}},
        PassChangeCase{"add a component", 0,
                       [](Scene& s, auto&) { s.createObject("D").addComponent<Stepper>(); }, {1, 1, 1},
                       {1, 1, 1}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names can't contain spaces, so "hide a later one" becomes "hide_a_later_one".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ObjectModelTest, FindByTagKindAndPath) {
    Scene& s = load({{"objects",
                      {{{"name", "A"}, {"tag", "Enemy"}, {"active", false}},
                       {{"name", "B"}, {"tag", "Enemy"}, {"children", {recorderObject("C")}}}}}});
    // A carries the tag too and comes first, but it is inactive and is passed over.
    EXPECT_EQ(s.findWithTag("Enemy"), s.find("B"));
    EXPECT_EQ(s.findComponent<Recorder>()->label, "C");
    EXPECT_EQ(s.find("B/C")->path(), "B/C");
    // Children are numbered from 0, and child() reaches the same object as the path does.
    EXPECT_EQ(s.find("B")->child(0), s.find("B/C"));
    EXPECT_EQ(s.find("B/Nope"), nullptr);
}

TEST_F(ObjectModelTest, TransformsComposeThroughParents) {
    Scene& s = emptyScene();
    Object& p = s.createObject("P");
    p.setLocalPosition({2, 0, 0});
    p.setLocalRotation(90);
    p.setLocalScale({2, 2, 1});
    Object& c = s.createObject("C", &p);
    c.setLocalPosition({1, 0, 0});
    // The parent scales, then turns, then moves: (1, 0) becomes (2, 0), then (0, 2) after 90
    // degrees, then (2, 2).
    EXPECT_NEAR(c.position().x, 2, 1e-5);
    EXPECT_NEAR(c.position().y, 2, 1e-5);
    EXPECT_NEAR(c.rotation(), 90, 1e-5);
    c.setPosition({0, 0, 0});
    // The way back for world (0, 0): minus the parent's position gives (-2, 0), turned by -90 it
    // is (0, 2), and halved (0, 1).
    EXPECT_NEAR(c.localPosition().y, 1, 1e-5);
    // The child now sits at the world origin with a turn of 90 and the parent's scale of 2, so (2,
    // 2) turns to (2, -2) and halves to (1, -1).
    EXPECT_NEAR(c.inverseTransformPoint({2, 2}).x, 1, 1e-5);
    c.setLocalRotation(30);
    p.setLocalScale({-2, 2, 1});  // mirrored: the child's turn shows the other way round
    // With one axis mirrored the child's angle is subtracted: 90 - 30 = 60.
    EXPECT_NEAR(c.rotation(), 60, 1e-5);
    c.setRotation(45);
    // Setting a world angle has to undo the same mirroring: 90 - 45 = 45. Adding the angles would
    // give -45 here.
    EXPECT_NEAR(c.localRotation(), 45, 1e-5);
    EXPECT_NEAR(c.rotation(), 45, 1e-5);
    c.setParent(nullptr);
    EXPECT_NEAR(c.position().x, 0, 1e-5);
    EXPECT_EQ(c.path(), "C");
}

// One faulty component and a fragment of the message it must cause.
struct BadContentCase {
    const char* name;
    json component;
    const char* expected;
};

class BadContent : public eng::test::EngineFixture, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContent, NamesFileObjectAndField) {
    // The fault sits on a nested object, so the error has to carry the full path "Root/Kid" and
    // not just a name.
    json doc = {
        {"objects",
         {{{"name", "Root"}, {"children", {{{"name", "Kid"}, {"components", {GetParam().component}}}}}}}}};
    try {
        load(doc, "Broken");
        FAIL() << "loaded";
    } catch (const eng::ContentError& e) {
        EXPECT_EQ(e.objectPath(), "Root/Kid");
        // Only the fragment is looked for, so the rest of the message can change without breaking
        // the test.
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

// Each case fails for one reason: a key that matches no field of Linker, text in an int field, a
// type that isn't registered, and a path that leads to no object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadContentCase{"UnknownField", {{"type", "Linker"}, {"cuont", 1}}, "field \"cuont\""},
        BadContentCase{"WrongType", {{"type", "Linker"}, {"count", "x"}}, "expected a whole number"},
        BadContentCase{"UnknownKind", {{"type", "Nope"}}, "unknown component type"},
        BadContentCase{"MissingPath", {{"type", "Linker"}, {"inner", "Root/None"}}, "no object at path"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
