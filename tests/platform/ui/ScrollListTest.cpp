/*
 * Drives a ScrollList with synthetic fingers and wheel turns and checks its offset, its speed and
 * whether a button inside it still fires. The fixture loads a small scene from JSON, queues
 * pointer events in screen pixels and runs frames, in which the engine works them off. Offsets
 * grow downwards through the content: 0 is the top and 700 the end, from 1000 pixels of content in
 * a 300-pixel window. Whether a swipe ends in a standstill or a glide depends on how many still
 * frames pass before the finger lifts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/EngineTestUtil.h"

using nlohmann::json;

namespace eng {

class ScrollTestTarget : public Component {
    ENG_COMPONENT(ScrollTestTarget)
  public:
    int hits = 0;
    // The string must match the "operation" field of the button in the scene below.
    static void describe(TypeBuilder<ScrollTestTarget>& b) { b.operation("Hit", &ScrollTestTarget::Hit); }
    void Hit() { ++hits; }
};
ENG_REGISTER(ScrollTestTarget)

namespace {

json rect(json fields) {
    fields["type"] = "RectTransform";
    return fields;
}

// A 400 x 300 masked list in the middle of a 1280 x 720 screen, its content 1000 pixels long, with a
// button across the top of the content.
class ScrollListTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // pointer() divides by these same two numbers, so they must change together.
        setScreenSize({1280, 720});
        json button = {{"name", "Row"},
                       {"components",
                        {rect({{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}},
                               {"sizeDelta", {0, 100}}}),
                         {{"type", "Image"}},
                         {{"type", "Button"}, {"target", "Target"}, {"operation", "Hit"}}}}};
        json content = {{"name", "Content"},
                        {"components",
                         {rect({{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}},
                                {"sizeDelta", {0, 1000}}})}},
                        {"children", {button}}};
        // Centred on the screen, the list covers x 440 to 840 and y 210 to 510 from the top; the
        // test coordinates rely on this.
        json list = {{"name", "List"},
                     {"components",
                      {rect({{"sizeDelta", {400, 300}}}),
                       {{"type", "Image"}},
                       {{"type", "Mask"}},
                       {{"type", "ScrollList"}, {"content", "Canvas/List/Content"}}}},
                     {"children", {content}}};
        load({{"objects",
               {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {list}}},
                {{"name", "Target"}, {"components", {{{"type", "ScrollTestTarget"}}}}}}}});
        frames(1);
    }
    ScrollList& list() { return *scene().find("Canvas/List")->getComponent<ScrollList>(); }
    int hits() { return scene().find("Target")->getComponent<ScrollTestTarget>()->hits; }
    void pointer(InputEvent::Kind kind, float x, float y) {
        engine().input().push({kind, 1, x / 1280.f, y / 720.f, {}});
    }
    // A finger from (640, y0) to (640, y1) in `steps` frames, lifted `rest` frames later.
    void swipe(float y0, float y1, int steps, int rest = 0) {
        pointer(InputEvent::Kind::PointerDown, 640, y0);
        frames(1);
        // The finger covers equal distances, one move a frame: swipe(300, 200, 10) goes 10 pixels
        // a frame.
        for (int i = 1; i <= steps; ++i) {
            pointer(InputEvent::Kind::PointerMove, 640, y0 + (y1 - y0) * i / steps);
            frames(1);
        }
        // Frames with the finger held still let its speed die away, so a drag can be measured
        // without a glide after release.
        frames(rest);
        pointer(InputEvent::Kind::PointerUp, 640, y1);
        frames(1);
    }
};

TEST_F(ScrollListTest, ADragMovesTheContentWithTheFingerEvenFromAButton) {
    // The list's top row (a button) lies under y = 210..310 on screen.
    swipe(300, 200, 10, 10);
    EXPECT_NEAR(list().scrollOffset(), 100, 1);
    EXPECT_EQ(hits(), 0) << "a drag that starts on a button does not press it";
    EXPECT_EQ(list().scrollRange(), 700);
}

TEST_F(ScrollListTest, ATapOnAButtonInTheListStillPressesIt) {
    pointer(InputEvent::Kind::PointerDown, 640, 260);
    frames(1);
    pointer(InputEvent::Kind::PointerMove, 640, 263);  // a finger's wobble
    frames(1);
    pointer(InputEvent::Kind::PointerUp, 640, 263);
    frames(1);
    EXPECT_EQ(hits(), 1);
    // The 3-pixel wobble stays below the distance at which a press turns into a drag.
    EXPECT_EQ(list().scrollOffset(), 0);
}

TEST_F(ScrollListTest, AFlickCarriesOnSlowsDownAndStopsAtTheEnd) {
    // No rest before lifting: at 40 pixels a frame the finger is still moving, which is what
    // leaves a velocity behind.
    swipe(500, 300, 5);
    float atRelease = list().scrollOffset();
    EXPECT_GT(list().velocity(), 0);
    frames(20);
    float later = list().scrollOffset();
    EXPECT_GT(later, atRelease);
    frames(600);
    EXPECT_EQ(list().velocity(), 0);
    EXPECT_LE(list().scrollOffset(), list().scrollRange());
    // A hard flick ends exactly at the end, never past it.
    swipe(600, 100, 2);
    frames(600);
    EXPECT_NEAR(list().scrollOffset(), 700, 0.5);
}

TEST_F(ScrollListTest, PastTheStartTheContentGivesAndSpringsBack) {
    swipe(250, 450, 10, 10);  // pulling down at the top
    EXPECT_LT(list().scrollOffset(), 0);
    EXPECT_GT(list().scrollOffset(), -200) << "past an end the content follows at half speed";
    frames(60);
    EXPECT_EQ(list().scrollOffset(), 0);
}

TEST_F(ScrollListTest, TheWheelScrollsOnlyOverTheList) {
    pointer(InputEvent::Kind::PointerMove, 640, 360);
    engine().input().pushWheel(-2);  // towards the user: further down the list
    frames(1);
    EXPECT_NEAR(list().scrollOffset(), 2 * list().wheelStep, 1e-3);
    // x 100 is left of the list's edge at 440, so this second turn must change nothing.
    pointer(InputEvent::Kind::PointerMove, 100, 100);
    engine().input().pushWheel(-2);
    frames(1);
    EXPECT_NEAR(list().scrollOffset(), 2 * list().wheelStep, 1e-3);
    engine().input().pushWheel(-100);
    // The move is queued after the wheel but in the same frame, and the turn still counts for the
    // list.
    pointer(InputEvent::Kind::PointerMove, 640, 360);
    frames(1);
    EXPECT_EQ(list().scrollOffset(), 700) << "the wheel stops at the end";
}

TEST_F(ScrollListTest, NormalizedPositionRunsFromStartToEnd) {
    // Halfway through the range of 700 is 350.
    list().setNormalizedPosition(0.5f);
    EXPECT_NEAR(list().scrollOffset(), 350, 1e-3);
    EXPECT_NEAR(list().normalizedPosition(), 0.5f, 1e-6);
    // Values past 1 are held at 1.
    list().setNormalizedPosition(7);
    EXPECT_NEAR(list().normalizedPosition(), 1, 1e-6);
}

}  // namespace
}  // namespace eng
