#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Painter.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/EngineTestUtil.h"

using nlohmann::json;

namespace eng {

// Counts the operations a button sends to it.
class UiTestTarget : public Component {
    ENG_COMPONENT(UiTestTarget)
  public:
    int hits = 0;
    int lastArg = 0;
    // The name ties the method to the "operation" field in the scenes; the button's "argument"
    // arrives as v.
    static void describe(TypeBuilder<UiTestTarget>& b) { b.operation("Hit", &UiTestTarget::Hit); }
    void Hit(int v) {
        ++hits;
        lastArg = v;
    }
};
ENG_REGISTER(UiTestTarget)

// Records pointer events with the point in its own rectangle.
class UiTestDrag : public Component, public PointerReceiver {
    ENG_COMPONENT(UiTestDrag)
  public:
    struct Seen {
        char kind;
        int pointer;
        Vec2 local;
        Vec2 delta;
    };
    std::vector<Seen> seen;
    static void describe(TypeBuilder<UiTestDrag>&) {}
    void record(char k, const PointerEventData& e) {
        // The receiver needs a RectTransform on the same object. A point that cannot be mapped is
        // recorded as -1e9 in both axes, which fails the position checks instead of passing for a
        // real point.
        auto local = object().getComponent<RectTransform>()->screenToLocal(e.position);
        seen.push_back({k, e.pointerId, local.value_or(Vec2{-1e9f, -1e9f}), e.delta});
    }
    void onPointerDown(const PointerEventData& e) override { record('d', e); }
    void onDrag(const PointerEventData& e) override { record('m', e); }
    void onPointerUp(const PointerEventData& e) override { record('u', e); }
};
ENG_REGISTER(UiTestDrag)

namespace {

json rect(json fields) {
    fields["type"] = "RectTransform";
    return fields;
}

class UiFixture : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setScreenSize({1280, 720});
    }
    void TearDown() override {
        // The screen size outlives a test, and some tests here change it, so it is put back for
        // whatever runs next.
        setScreenSize({1280, 720});
        EngineFixture::TearDown();
    }
    void pointer(InputEvent::Kind kind, int id, Vec2 px) {
        // Reads the current size, so pixel positions stay right after a test changes the screen.
        Vec2 s = screenSize();
        engine().input().push({kind, id, px.x / s.x, px.y / s.y, {}});
    }
    // A canvas with a button in its middle sending Hit(3) to Target, and whatever else the test adds.
    Scene& buttonScene(json extraChildren, json buttonFields = json::object()) {
        json button = {{"name", "Button"},
                       {"components",
                        {rect({{"sizeDelta", {200, 100}}}),
                         {{"type", "Image"}},
                         {{"type", "Button"}, {"target", "Target"}, {"operation", "Hit"}, {"argument", 3}}}}};
        // The merge is shallow: a "components" entry in buttonFields replaces the whole list,
        // Image and Button included, while {"active": false} just adds a key.
        button.update(buttonFields);
        // The button comes first and the extras after it, and later siblings lie on top, which is
        // how a panel in extraChildren can cover it.
        json children = json::array({button});
        for (auto& c : extraChildren) children.push_back(c);
        return load({{"objects",
                      {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}},
                       {{"name", "Target"}, {"components", {{{"type", "UiTestTarget"}}}}}}}});
    }
    int hits() { return scene().find("Target")->getComponent<UiTestTarget>()->hits; }
};

TEST_F(UiFixture, TapReachesAButtonOnlyWhenNothingCoversIt) {
    json cover = {{"name", "Cover"},
                  {"components",
                   {rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                    {{"type", "Image"}, {"color", "#00000080"}}}}};
    json passThrough = cover;
    passThrough["components"][1]["raycastTarget"] = false;
    json hiddenCover = cover;
    hiddenCover["active"] = false;
    struct Case {
        const char* what;
        json extra;
        json buttonFields;
        bool reaches;
    } cases[] = {
        {"nothing over it", json::array(), json::object(), true},
        {"a panel over it", json::array({cover}), json::object(), false},
        {"a panel that takes no hits", json::array({passThrough}), json::object(), true},
        {"a hidden panel", json::array({hiddenCover}), json::object(), true},
        {"the button hidden", json::array(), {{"active", false}}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        buttonScene(c.extra, c.buttonFields);
        Object* button = scene().find("Canvas/Button");
        // find() must reach the button even in the case where it is inactive.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(tapObject(*button), c.reaches);
        // The same press made by hand at the button's centre, whatever tapObject decided.
        pointer(InputEvent::Kind::PointerDown, 1, {640, 360});
        pointer(InputEvent::Kind::PointerUp, 1, {640, 360});
        frames(1);
        // Two presses were queued before this frame, one by tapObject and one by hand, so a
        // reachable button counts 2 and a covered or hidden one 0.
        EXPECT_EQ(hits(), c.reaches ? 2 : 0);
        if (c.reaches) {
            EXPECT_EQ(scene().find("Target")->getComponent<UiTestTarget>()->lastArg, 3);
        }
    }
}

TEST_F(UiFixture, MaskedPartOfAButtonTakesNoTaps) {
    // A 100x100 window at the centre; the button inside it sits 150 px to the right, outside the window.
    load({{"objects",
           {{{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {{{"name", "Window"},
                {"components", {rect({{"sizeDelta", {100, 100}}}), {{"type", "Image"}}, {{"type", "Mask"}}}},
                {"children",
                 {{{"name", "Button"},
                   {"components",
                    {rect({{"sizeDelta", {100, 100}}, {"anchoredPosition", {150, 0}}}),
                     {{"type", "Image"}},
                     {{"type", "Button"},
                      {"target", "Target"},
                      {"operation", "Hit"},
                      {"argument", 1}}}}}}}}}}},
            {{"name", "Target"}, {"components", {{{"type", "UiTestTarget"}}}}}}}});
    // The window covers x 590 to 690, the button 740 to 840 around its centre at 790, so the mask
    // cuts off all of it.
    Object* button = scene().find("Canvas/Window/Button");
    EXPECT_FALSE(tapObject(*button));
    pointer(InputEvent::Kind::PointerDown, 0, {790, 360});
    pointer(InputEvent::Kind::PointerUp, 0, {790, 360});
    frames(1);
    EXPECT_EQ(hits(), 0);
    // Without the mask the same spot reaches it.
    button->parent()->getComponent<Mask>()->setEnabled(false);
    EXPECT_TRUE(tapObject(*button));
    frames(1);
    EXPECT_EQ(hits(), 1);
}

TEST_F(UiFixture, ReleasingAwayFromAButtonDoesNotPressIt) {
    buttonScene(json::array());
    pointer(InputEvent::Kind::PointerDown, 0, {640, 360});
    // This frame handles the press alone, so that the pressed state can be seen before the
    // release.
    frames(1);
    EXPECT_TRUE(scene().find("Canvas/Button")->getComponent<Button>()->pressed());
    // (10, 10) lies far outside the button, which covers x 540 to 740 and y 310 to 410. The
    // release must still clear the pressed state, just without sending the operation.
    pointer(InputEvent::Kind::PointerMove, 0, {10, 10});
    pointer(InputEvent::Kind::PointerUp, 0, {10, 10});
    frames(1);
    EXPECT_EQ(hits(), 0);
    EXPECT_FALSE(scene().find("Canvas/Button")->getComponent<Button>()->pressed());
}

TEST_F(UiFixture, DragGoesToTheReceiverThatGotTheDownWithLocalPoints) {
    // Two sticks, left and right, with the pivot at the bottom left; two fingers at once.
    json stick = {{"components",
                   {rect({{"sizeDelta", {200, 200}}, {"pivot", {0, 0}}}),
                    {{"type", "Image"}},
                    {{"type", "UiTestDrag"}}}}};
    json left = stick, right = stick;
    left["name"] = "Left";
    // With the pivot at the bottom left this places that corner: 640 - 400 = 240 across and, as y
    // points up here, 360 + 100 = 460 down from the top.
    left["components"][0]["anchoredPosition"] = {-400, -100};
    right["name"] = "Right";
    right["components"][0]["anchoredPosition"] = {200, -100};
    load({{"objects",
           {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {left, right}}}}}});
    // Left stick spans x 240..440, y (top-down) 260..460; the right one x 840..1040.
    pointer(InputEvent::Kind::PointerDown, 1, {250, 450});
    pointer(InputEvent::Kind::PointerDown, 2, {1000, 300});
    pointer(InputEvent::Kind::PointerMove, 1, {300, 400});
    pointer(InputEvent::Kind::PointerMove, 1, {700, 100});  // far outside: still the left stick's drag
    pointer(InputEvent::Kind::PointerUp, 2, {1000, 300});
    pointer(InputEvent::Kind::PointerUp, 1, {700, 100});
    // All six events fall into one frame and must still arrive one by one and in order, kept apart
    // by pointer id.
    frames(1);
    auto& l = scene().find("Canvas/Left")->getComponent<UiTestDrag>()->seen;
    auto& r = scene().find("Canvas/Right")->getComponent<UiTestDrag>()->seen;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(std::string({l[0].kind, l[1].kind, l[2].kind, l[3].kind}), "dmmu");
    for (auto& s : l) EXPECT_EQ(s.pointer, 1);
    // Local points count from the pivot with y up: 250 - 240 = 10 across and 460 - 450 = 10 up.
    EXPECT_NEAR(l[0].local.x, 10, 1e-3);
    EXPECT_NEAR(l[0].local.y, 10, 1e-3);
    EXPECT_NEAR(l[1].local.x, 60, 1e-3);
    EXPECT_NEAR(l[1].local.y, 60, 1e-3);
    EXPECT_NEAR(l[1].delta.x, 50, 1e-3);
    // The delta stays in screen direction, so moving up from 450 to 400 gives -50 although the
    // local y grew by 50.
    EXPECT_NEAR(l[1].delta.y, -50, 1e-3);
    // 700 - 240 = 460, well past the width of 200: local points are not clamped to the rectangle.
    EXPECT_NEAR(l[2].local.x, 460, 1e-3);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, 'd');
    EXPECT_EQ(r[1].kind, 'u');
    EXPECT_NEAR(r[0].local.x, 160, 1e-3);
    EXPECT_NEAR(r[0].local.y, 160, 1e-3);
}

// Corners of a nested rectangle: a panel pinned to the top right corner and a bar stretched along the
// panel's bottom, at the reference size and at a wider screen (scale blends width and height).
TEST_F(UiFixture, NestedAnchorsFollowTheScreenSize) {
    json doc = {
        {"objects",
         {{{"name", "Canvas"},
           {"components",
            {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}}}},
           {"children",
            {{{"name", "Panel"},
              {"components",
               {rect({{"anchorMin", {1, 1}},
                      {"anchorMax", {1, 1}},
                      {"pivot", {1, 1}},
                      {"sizeDelta", {400, 300}},
                      {"anchoredPosition", {-20, -10}}})}},
              {"children",
               {{{"name", "Bar"},
                 {"components",
                  {rect({{"anchorMin", {0, 0}},
                         {"anchorMax", {1, 0}},
                         {"pivot", {0.5, 0}},
                         {"sizeDelta", {-40, 50}},
                         {"anchoredPosition", {0, 10}}})}}}}}}}}}}}};
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        setScreenSize(screen);
        load(doc);
        // Matching halfway between width and height makes the scale the geometric mean of both
        // ratios: 1600 x 720 gives sqrt(1.25 * 1), about 1.118, and so a canvas of about 1431 x
        // 644.
        float s = std::sqrt((screen.x / 1280) * (screen.y / 720));
        float wc = screen.x / s, hc = screen.y / s;  // the screen in canvas pixels
        auto corners = uiScreenCorners(*scene().find("Canvas/Panel/Bar"));
        ASSERT_TRUE(corners);
        // Bar in canvas pixels, y up: x from wc-420+20 to wc-20-20, y from hc-310+10 up 50.
        Vec2 bl{(wc - 400) * s, screen.y - (hc - 300) * s};
        // At 1280 x 720 the bottom left is (880, 300) and the top right (1240, 250), y now counted
        // from the top.
        Vec2 tr{(wc - 40) * s, screen.y - (hc - 250) * s};
        EXPECT_NEAR((*corners)[0].x, bl.x, 1e-2);
        EXPECT_NEAR((*corners)[0].y, bl.y, 1e-2);
        EXPECT_NEAR((*corners)[2].x, tr.x, 1e-2);
        EXPECT_NEAR((*corners)[2].y, tr.y, 1e-2);
        // The size is in canvas pixels, the panel's 400 less 40, so it is the same on all three
        // screens.
        EXPECT_NEAR(scene().find("Canvas/Panel/Bar")->getComponent<RectTransform>()->size().x, 360, 1e-3);
    }
}

TEST_F(UiFixture, AnchoredPositionAndObjectPositionStayInStep) {
    // These fields replace the component list, so the object here is a bare rectangle without
    // Image or Button.
    buttonScene(json::array(),
                {{"components", {rect({{"sizeDelta", {200, 100}}, {"anchoredPosition", {10, 20}}})}}});
    frames(1);
    Object* o = scene().find("Canvas/Button");
    auto* rt = o->getComponent<RectTransform>();
    // Centre anchors on an overlay canvas: the object's world position is screen pixels, y up.
    EXPECT_NEAR(o->position().x, 650, 1e-3);
    EXPECT_NEAR(o->position().y, 380, 1e-3);
    // With the anchors and pivot in the centre, the local position equals the anchored one, so
    // writing either must show in the other.
    o->setLocalPosition({-100, 0, 0});
    EXPECT_NEAR(rt->getAnchoredPosition().x, -100, 1e-3);
    rt->setAnchoredPosition({5, 5});
    EXPECT_NEAR(o->localPosition().x, 5, 1e-3);
    // A new screen size keeps the anchored position.
    setScreenSize({2560, 1440});
    frames(1);
    EXPECT_NEAR(rt->getAnchoredPosition().x, 5, 1e-3);
}

// A canvas with a 300 x 600 list of three rows, A (50 high), B (80, hidden) and C (40), laid out by
// `group` (the list's VerticalLayoutGroup fields), and whatever else the test puts on the canvas.
json listScene(json group, json more = json::array()) {
    auto row = [](const char* name, float h, bool active) {
        return json{{"name", name}, {"active", active}, {"components", {rect({{"sizeDelta", {100, h}}})}}};
    };
    group["type"] = "VerticalLayoutGroup";
    json children = json::array({{{"name", "List"},
                                  {"components", {rect({{"sizeDelta", {300, 600}}}), group}},
                                  {"children", {row("A", 50, true), row("B", 80, false), row("C", 40, true)}}}});
    for (auto& c : more) children.push_back(c);
    return {{"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
}

// A canvas keeps its answers between frames: they must follow a move under another canvas and out
// again, a canvas arriving above it, and a new screen size or reference size.
TEST_F(UiFixture, CanvasAnswersFollowParentsScreenAndFields) {
    load({{"objects",
           {{{"name", "Outer"}, {"components", {{{"type", "Canvas"}}}}},
            {{"name", "Inner"}, {"components", {{{"type", "Canvas"}}}}},
            {{"name", "Holder"}, {"children", {{{"name", "Deep"}, {"components", {{{"type", "Canvas"}}}}}}}}}}});
    frames(1);
    auto* inner = scene().find("Inner")->getComponent<Canvas>();
    auto* deep = scene().find("Holder/Deep")->getComponent<Canvas>();
    ASSERT_TRUE(inner->isRoot());
    ASSERT_TRUE(deep->isRoot());

    Object& innerObject = inner->object();
    innerObject.setParent(scene().find("Outer"), false);
    EXPECT_FALSE(inner->isRoot());
    innerObject.setParent(nullptr, false);
    EXPECT_TRUE(inner->isRoot());
    scene().find("Holder")->addComponent<Canvas>();  // a canvas put above one
    EXPECT_FALSE(deep->isRoot());

    EXPECT_NEAR(inner->scaleFactor(), 1, 1e-6);
    setScreenSize({2560, 1440});
    EXPECT_NEAR(inner->scaleFactor(), 2, 1e-6);
    inner->referenceResolution = {640, 360};
    EXPECT_NEAR(inner->scaleFactor(), 4, 1e-6);
}

TEST_F(UiFixture, VerticalLayoutStacksShownChildrenFromTheTop) {
    load(listScene({{"spacing", 10}, {"padding", {5, 5, 20, 0}}, {"childControlWidth", true}}));
    frames(1);
    auto top = [&](const char* path) { return (*uiScreenBounds(*scene().find(path))).y; };
    // The list's top edge is at y 60 on the screen.
    EXPECT_NEAR(top("Canvas/List/A"), 80, 1e-3);
    EXPECT_NEAR(top("Canvas/List/C"), 80 + 50 + 10, 1e-3);
    EXPECT_NEAR((*uiScreenBounds(*scene().find("Canvas/List/C"))).w, 290, 1e-3);
    EXPECT_NEAR(scene().find("Canvas/List")->getComponent<VerticalLayoutGroup>()->contentHeight(),
                20 + 50 + 10 + 40, 1e-3);
}

// The layout keeps what it worked out and looks again only at what changed: each kind of change below
// must still reach the rectangles it moves (read straight from the objects, which the layout places).
TEST_F(UiFixture, LayoutKeepsUpWithEachKindOfChange) {
    json corner = {{"name", "Corner"},
                   {"components", {rect({{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}},
                                         {"sizeDelta", {20, 20}}})}}};
    load(listScene({{"spacing", 10}},
                   {{{"name", "Box"}, {"components", {rect({{"sizeDelta", {200, 200}}})}}, {"children", {corner}}},
                    {{"name", "Free"}, {"components", {rect({{"sizeDelta", {10, 10}}})}}}}));
    frames(2);
    Object& c = *scene().find("Canvas/List/C");
    Object& cornerObject = *scene().find("Canvas/Box/Corner");
    const float cBefore = c.localPosition().y;
    EXPECT_NEAR(cornerObject.localPosition().x, 100, 1e-3);

    scene().find("Canvas/List/B")->setActive(true);  // a row shown pushes the next one down
    frames(1);
    EXPECT_NEAR(c.localPosition().y, cBefore - 90, 1e-3);

    scene().find("Canvas/Box")->getComponent<RectTransform>()->setSize({400, 200});  // the child follows
    frames(1);
    EXPECT_NEAR(cornerObject.localPosition().x, 200, 1e-3);

    auto* box = scene().find("Canvas/Box")->getComponent<RectTransform>();
    box->sizeDelta.x = 100;  // a field written directly, then announced
    box->changed();
    frames(1);
    EXPECT_NEAR(cornerObject.localPosition().x, 50, 1e-3);

    Object& free = *scene().find("Canvas/Free");
    free.setLocalPosition({-100, 30, 0});  // moved by code: the rectangle takes the new place
    frames(1);
    EXPECT_NEAR(free.getComponent<RectTransform>()->anchoredPosition.x, -100, 1e-3);

    cornerObject.setParent(scene().find("Canvas/List"), false);  // moved into the list: stacked last
    frames(1);
    EXPECT_NEAR(cornerObject.localPosition().y, c.localPosition().y - 40 / 2.f - 10, 1e-3);  // pivot at its top
}

TEST_F(UiFixture, InputFieldTypesWhileFocusedWithinItsLimit) {
    load({{"objects",
           {{{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {{{"name", "Name"},
                {"components",
                 {rect({{"sizeDelta", {300, 60}}}),
                  {{"type", "Image"}},
                  {{"type", "InputField"},
                   {"characterLimit", 4},
                   {"textComponent", "Canvas/Name/Label"},
                   {"placeholder", "Canvas/Name/Hint"}}}},
                {"children",
                 {{{"name", "Label"}, {"components", {rect({}), {{"type", "Text"}}}}},
                  {{"name", "Hint"}, {"components", {rect({}), {{"type", "Text"}, {"text", "Name"}}}}}}}},
               {{"name", "Elsewhere"},
                {"components",
                 {rect({{"sizeDelta", {50, 50}}, {"anchoredPosition", {400, 0}}}),
                  {{"type", "Image"}}}}}}}}}}});
    auto* field = scene().find("Canvas/Name")->getComponent<InputField>();
    // Typed text travels as a key name with the prefix "text:"; keys such as "backspace" go
    // without it.
    auto type = [&](const std::string& key) {
        engine().input().push({InputEvent::Kind::KeyDown, 0, 0, 0, key});
        engine().input().push({InputEvent::Kind::KeyUp, 0, 0, 0, key});
    };
    type("text:x");  // not focused yet: ignored
    frames(1);
    EXPECT_EQ(field->text, "");
    ASSERT_TRUE(tapObject(*scene().find("Canvas/Name")));
    frames(1);
    EXPECT_TRUE(field->focused());
    // Focus alone hides the placeholder, as the text is still empty.
    EXPECT_FALSE(scene().find("Canvas/Name/Hint")->activeSelf());
    type("text:ab");
    type("text:得到奖励");  // only two of these four fit
    frames(1);
    // The limit counts characters, not bytes: two letters and two Chinese characters make 4,
    // though they take 8 bytes in UTF-8.
    EXPECT_EQ(field->text, "ab得到");
    type("backspace");
    frames(1);
    // Backspace takes off the whole three-byte character; cutting a single byte would leave broken
    // UTF-8.
    EXPECT_EQ(field->text, "ab得");
    EXPECT_EQ(scene().find("Canvas/Name/Label")->getComponent<Text>()->text, "ab得");
    ASSERT_TRUE(tapObject(*scene().find("Canvas/Elsewhere")));
    frames(1);
    EXPECT_FALSE(field->focused());
    type("text:z");
    frames(1);
    EXPECT_EQ(field->text, "ab得");
    // Emptying the field from code while it is not focused must bring the placeholder back.
    field->setText("");
    frames(1);
    EXPECT_TRUE(scene().find("Canvas/Name/Hint")->activeSelf());
}

TEST_F(UiFixture, TapHelperReportsObjectsOffAnyCanvas) {
    buttonScene(json::array());
    EXPECT_FALSE(tapObject(*scene().find("Target")));
    EXPECT_FALSE(screenCentreFraction(*scene().find("Target")));
    auto c = screenCentreFraction(*scene().find("Canvas/Button"));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, 0.5, 1e-5);
    EXPECT_NEAR(c->y, 0.5, 1e-5);
}

// A screen HUD, a map on a camera canvas over it and a window inside the HUD that sorts above the map:
// the topmost shown layer takes the tap and is drawn last.
TEST_F(UiFixture, CanvasLayersTakePointersInTheirDrawingOrder) {
    // Covers the whole of its parent, so at the screen's middle all shown layers are hit and the
    // order alone decides.
    auto cover = [](const char* name) {
        return json{{"name", name},
                    {"components",
                     {rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                      {{"type", "Image"}}}}};
    };
    struct Case {
        const char* what;
        int mapOrder;
        bool mapShown, windowShown;
        const char* top;        // what a tap in the middle reaches
        const char* lastLayer;  // drawn last
    } cases[] = {
        {"the window over the map over the HUD", 5, true, true, "Hud/Window", "Hud/Window"},
        {"the map over the HUD", 5, true, false, "Map/Sea", "Map"},
        {"the HUD alone", 5, false, false, "Hud/Cover", "Hud"},
        {"a camera canvas under an overlay one of the same order", 0, true, false, "Hud/Cover", "Hud"},
        {"a map above the window's order", 20, true, true, "Map/Sea", "Map"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        json window = cover("Window");
        // The nested canvas with overrideSorting leaves the HUD's order for its own 10, so the map
        // at 5 goes below it and at 20 above it.
        window["components"].push_back({{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", 10}});
        window["active"] = c.windowShown;
        json map = {{"name", "Map"},
                    {"active", c.mapShown},
                    {"components", {{{"type", "Canvas"}, {"renderMode", "camera"}, {"sortingOrder", c.mapOrder}}}},
                    {"children", {cover("Sea")}}};
        // The map comes last in the scene, yet at an equal order the overlay HUD must still lie
        // over it, so scene order is not what settles the tie.
        load({{"objects",
               {{{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
                {{"name", "Hud"}, {"components", {{{"type", "Canvas"}}}}, {"children", {cover("Cover"), window}}},
                map}}});
        auto& ui = scene().system<UiSystem>();
        EXPECT_EQ(ui.raycast({640, 360}), scene().find(c.top));
        auto layers = ui.layers();
        ASSERT_FALSE(layers.empty());
        // Layers run from the first drawn to the last, and the last must belong to the same canvas
        // as the hit above.
        EXPECT_EQ(&layers.back().canvas->object(), scene().find(c.lastLayer));
        EXPECT_EQ(ui.canvases().size(), c.mapShown ? 2u : 1u);  // the window is no root
    }
}

// What a hidden window draws, painted ahead for the window to make it before it is shown.
struct AheadPainter : Painter {
    std::vector<std::string> pictures, texts;
    void clear(Color) override {}
    void mesh(const Picture& p, const std::vector<DrawVertex>&, const std::vector<int>&, Vec2) override {
        pictures.push_back(p.name);
    }
    void text(const TextDraw& t) override { texts.push_back(t.text); }
    void pushClip(Rect) override {}
    void popClip() override {}
};

TEST_F(UiFixture, AHiddenWindowIsPaintedAheadUntilShownAndNothingOfItChanges) {
    auto rowAt = [](const char* name, float y) {
        return json{{"name", name},
                    {"components", {rect({{"sizeDelta", {100, 40}}, {"anchoredPosition", {0, y}}}),
                                    {{"type", "Image"}, {"picture", name}}}}};
    };
    json list = {{"name", "List"},
                 {"components", {rect({{"sizeDelta", {100, 100}}}), {{"type", "Image"}}, {{"type", "Mask"}}}},
                 {"children", {rowAt("ad", 0), rowAt("fr", 400)}}};  // the second out of view
    json window = {{"name", "Window"},
                   {"active", false},
                   {"components", {rect({{"sizeDelta", {400, 300}}}), {{"type", "Image"}, {"picture", "panel"}}}},
                   {"children",
                    {{{"name", "Title"},
                      {"components", {rect({{"sizeDelta", {300, 50}}}), {{"type", "Text"}, {"text", "Shop"}}}}},
                     {{"name", "Hidden"},
                      {"active", false},
                      {"components", {rect({}), {{"type", "Image"}, {"picture", "de"}}}}},
                     list}}};
    load({{"objects",
           {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {window}}},
            {{"name", "Off"}, {"active", false}, {"components", {{{"type", "Canvas"}}}},
             {"children", {{{"name", "Inner"}, {"active", false}, {"components", {rect({}), {{"type", "Image"}, {"picture", "it"}}}}}}}}}}});
    auto& ui = scene().system<UiSystem>();
    Object* w = scene().find("Canvas/Window");
    ASSERT_NE(w, nullptr);
    const Vec3 before = w->find("Title")->localPosition();

    AheadPainter idle;
    EXPECT_FALSE(ui.drawAhead(idle));  // nothing asked for
    ui.prepare(*w);
    ui.prepare(*scene().find("Off/Inner"));  // its canvas is hidden too: nothing to draw it on yet
    AheadPainter ahead;
    ASSERT_TRUE(ui.drawAhead(ahead));
    EXPECT_EQ(ahead.pictures, (std::vector<std::string>{"panel", "", "ad"}));
    EXPECT_EQ(ahead.texts, std::vector<std::string>{"Shop"});
    EXPECT_FALSE(w->activeSelf());
    EXPECT_EQ(w->find("Title")->localPosition(), before);

    w->setActive(true);  // shown: the frame draws it from now on
    scene().find("Off/Inner")->parent()->setActive(false);
    AheadPainter shown;
    ui.drawAhead(shown);
    EXPECT_TRUE(shown.pictures.empty());
    ui.preparedAll();
    EXPECT_FALSE(ui.drawAhead(shown));
}

}  // namespace
}  // namespace eng
