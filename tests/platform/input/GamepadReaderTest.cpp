/*
 * Checks the stick and trigger maths as plain functions first, then drives a GamepadReader end to
 * end with an SDL virtual controller. In the end-to-end test, values set on the virtual joystick
 * become SDL events, the reader takes those in and passes its state to Input, and the assertions
 * read Input. A new value therefore shows up after a call to frame(), not straight after it is
 * set.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/GamepadReader.h"
#include "platform/input/Input.h"

namespace eng {
namespace {

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

TEST(GamepadReader, DeadZoneIsRadialAndStretchesTheRest) {
    struct Case {
        Vec2 in;
        float expectLength;
    } cases[] = {
        {{0.f, 0.f}, 0.f},  {{0.19f, 0.f}, 0.f}, {{0.1f, 0.15f}, 0.f},  // inside, even diagonally
        {{0.2f, 0.f}, 0.f}, {{0.6f, 0.f}, 0.5f}, {{1.f, 0.f}, 1.f},
        {{0.f, -1.f}, 1.f}, {{1.f, 1.f}, 1.f},  // a square gate's corner is clamped to full
    };
    for (auto& c : cases) {
        Vec2 out = applyDeadZone(c.in);
        EXPECT_NEAR(length(out), c.expectLength, 1e-4f) << c.in.x << "," << c.in.y;
        // A zero cross product shows that the two vectors are parallel and a positive dot product
        // that they point the same way. A zero output has no direction to compare.
        if (c.expectLength > 0) {  // direction kept
            EXPECT_NEAR(out.x * c.in.y - out.y * c.in.x, 0.f, 1e-4f);
            EXPECT_GT(out.x * c.in.x + out.y * c.in.y, 0.f);
        }
    }
}

TEST(GamepadReader, AxesBecomeYUpSticksAndTriggersHaveHysteresis) {
    EXPECT_NEAR(stickFromAxes(0, -32768).y, 1.f, 1e-4f) << "pushing up reads +1";
    EXPECT_NEAR(stickFromAxes(32767, 0).x, 1.f, 1e-4f);
    EXPECT_NEAR(stickFromAxes(-32768, 0).x, -1.f, 1e-4f);
    // 3000 of 32768 is about 0.09 on both axes, a length near 0.13, so the dead zone is already
    // applied here and the result is exactly zero.
    EXPECT_EQ(length(stickFromAxes(3000, -3000)), 0.f);

    // The second argument is the previous state: 0.45 does not start a press but keeps one going,
    // so a trigger hovering near the threshold does not flicker.
    EXPECT_FALSE(triggerHeld(0.45f, false));
    EXPECT_TRUE(triggerHeld(0.5f, false));
    EXPECT_TRUE(triggerHeld(0.45f, true));
    EXPECT_FALSE(triggerHeld(0.3f, true));

    EXPECT_EQ(padButtonName(SDL_CONTROLLER_BUTTON_A), "pad_a");
    EXPECT_EQ(padButtonName(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "pad_leftshoulder");
    EXPECT_EQ(padButtonName(SDL_CONTROLLER_BUTTON_DPAD_UP), "pad_dpup");
    EXPECT_EQ(padButtonName(SDL_CONTROLLER_BUTTON_BACK), "pad_back");
    EXPECT_EQ(padButtonName(SDL_CONTROLLER_BUTTON_INVALID), "");
}

// A virtual controller stands in for hardware: plugging, sticks, buttons, triggers and unplugging.
class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Throws away events queued before the test, so that the reader meets just those the test
        // causes.
        drain();
    }
    void TearDown() override {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // A failed ASSERT leaves this helper but not the calling test, which is why the test checks
    // connected() again after the first frame.
    void plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr);
        // Triggers rest at the bottom of the joystick range.
        SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    // May run twice, once from the test and again from TearDown, so both members are reset after
    // use. The handle is closed before its device is detached.
    void unplug() {
        if (stick_) SDL_JoystickClose(stick_);
        stick_ = nullptr;
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        index_ = -1;
    }
    // Delivers pending SDL events to the reader, then one engine-style frame of input.
    void frame(GamepadReader& reader) {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) reader.handleEvent(e);
        reader.update();
        input.beginFrame();
    }
    void drain() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) {
        }
    }
    Input input;
    SDL_Joystick* stick_ = nullptr;
    int index_ = -1;
};

TEST_F(VirtualPad, ReadsSticksButtonsAndTriggersAndSurvivesUnplugging) {
    GamepadReader reader(input);
    EXPECT_FALSE(reader.connected());
    plug();
    frame(reader);
    ASSERT_TRUE(reader.connected()) << "hot-plugged controller opened";
    EXPECT_TRUE(input.gamepadConnected());

    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame(reader);
    EXPECT_NEAR(input.gamepadStick(0).x, 1.f, 1e-3f);
    EXPECT_NEAR(input.gamepadStick(1).y, 1.f, 1e-3f) << "right stick pushed up";
    EXPECT_TRUE(input.gamepadDown("a"));
    EXPECT_TRUE(input.keyDown("pad_righttrigger"));
    EXPECT_FALSE(input.keyHeld("pad_lefttrigger"));

    SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 0);
    frame(reader);
    EXPECT_TRUE(input.keyUp("pad_a"));
    EXPECT_FALSE(input.gamepadDown("a")) << "one press, one down";
    EXPECT_TRUE(input.gamepadHeld("righttrigger"));

    // The trigger is still fully pressed at this point, so its release has to come from the
    // disconnection itself and not from an axis event.
    unplug();
    frame(reader);
    EXPECT_FALSE(reader.connected());
    EXPECT_FALSE(input.gamepadConnected());
    EXPECT_TRUE(input.keyUp("pad_righttrigger")) << "held buttons are released on unplug";
    EXPECT_EQ(length(input.gamepadStick(0)), 0.f);
}

}  // namespace
}  // namespace eng
