#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

// One input event, from the platform (SDL) or from a script: both take the same path.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Kind kind = Kind::PointerDown;
    int pointer = 0;     // finger id; the mouse is finger 0
    float x = 0, y = 0;  // fraction of the screen, origin top left
    std::string key;     // lower-case key name: "escape", "space", "a", "left", ...
};

// Keyboard, pointer and gamepad state of the current frame.
class Input {
  public:
    void push(InputEvent e) { queue_.push_back(std::move(e)); }
    // Mouse wheel notches (positive away from the user), delivered with the next frame.
    void pushWheel(float notches) { wheelQueue_ += notches; }
    float wheel() const { return wheel_; }
    void beginFrame();

    const std::vector<InputEvent>& frameEvents() const { return frame_; }
    bool keyDown(std::string_view name) const;  // went down this frame
    bool keyHeld(std::string_view name) const;
    bool keyUp(std::string_view name) const;  // went up this frame
    bool backPressed() const { return keyDown("escape"); }
    Vec2 lastPointer() const { return lastPointer_; }  // fraction of the screen
    bool pointerHeld() const { return !pointersDown_.empty(); }

    // Gamepad: sticks in -1..1 (y up), buttons by SDL game-controller name ("a", "b", "x", "y", ...).
    Vec2 gamepadStick(int index) const { return index == 0 ? leftStick_ : rightStick_; }
    bool gamepadHeld(std::string_view button) const {
        return keyHeld(std::string("pad_") + std::string(button));
    }
    bool gamepadDown(std::string_view button) const {
        return keyDown(std::string("pad_") + std::string(button));
    }
    void setGamepadStick(int index, Vec2 v) { (index == 0 ? leftStick_ : rightStick_) = v; }
    bool gamepadConnected() const { return gamepadConnected_; }
    void setGamepadConnected(bool on) { gamepadConnected_ = on; }

  private:
    std::vector<InputEvent> queue_, frame_;
    float wheelQueue_ = 0, wheel_ = 0;
    std::set<std::string, std::less<>> held_, down_, up_;
    std::set<int> pointersDown_;
    Vec2 lastPointer_{0.5f, 0.5f};
    Vec2 leftStick_{}, rightStick_{};
    bool gamepadConnected_ = false;
};

}  // namespace eng
