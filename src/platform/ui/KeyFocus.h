#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace eng {

template <class T>
class TypeBuilder;
class Painter;
class UiSystem;

// Marks a part of the UI whose buttons the keyboard and gamepad drive in their own way (a match's
// screen controls, bound to keys of their own): the focus never lands on them.
class NoKeyFocus : public Component {
    ENG_COMPONENT(NoKeyFocus)
  public:
    static void describe(TypeBuilder<NoKeyFocus>&) {}
    void onEnable() override;
    void onDisable() override;
};

// Keyboard and gamepad focus among the controls a finger could press now: the active, interactable
// buttons and text fields whose centre is not covered (so only those of the window on top), plus those
// of a list that scrolls them into view. Arrows, the d-pad and the left stick move the focus to the
// nearest control in that direction; Tab and Shift+Tab go through them in reading order; Enter, Space
// and the gamepad's A press the focused one. When the focused control goes away (its window closed,
// another opened over it) the focus goes to the new window's main button: the one marked `focusFirst`,
// else the largest. A newly shown control marked `focusFirst` (a message's OK) takes the focus at once.
// The ring around the focused control shows once a key or the gamepad is used, and hides at a touch.
class KeyFocus {
  public:
    explicit KeyFocus(UiSystem& ui) : ui_(ui) {}

    // A key went down; true when the focus used it.
    bool key(std::string_view name, bool shiftHeld);
    // A pointer went down: the player is on the mouse or a finger now.
    void pointerUsed() { ringShown_ = false; }
    // Once a frame: the gamepad stick, and the focus kept up to date while the ring shows.
    void frame(float unscaledDeltaTime);
    // Whether there is anything to focus on now; a match's own keys stand back while there is.
    bool engaged();
    Object* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_; }
    void drawRing(Painter& painter);

    // The controls the focus can reach now, in drawing order (the last is on top).
    std::vector<Object*> reachable();
    // Buttons and text fields sign in while they are enabled and shown, so that a frame in which all
    // of them sit in parts the focus passes over (a match) is told so without a walk of the screens.
    void controlShown(Component& control);
    void controlHidden(Component& control);
    // A part passed over, or a canvas, came or went: the controls' places are to be looked at again.
    void partsChanged() { ++partChanges_; }
    // Looks at the screen again: keeps the focus, or moves it to the main control of what is shown.
    // Returns what is reachable now.
    std::vector<Object*> refresh();
    // Moves the focus as the keys do: dx, dy of -1/0/+1 (y down), or through the reading order.
    void move(int dx, int dy);
    void step(int by);
    void press();

  private:
    void focus(Object* o);
    Object* mainOf(const std::vector<Object*>& controls) const;
    void keepInView(Object& o);
    bool anyOutsidePassedOver();

    UiSystem& ui_;
    Ref<Object> focused_;
    std::vector<Ref<Object>> seen_;  // what was reachable at the last look
    std::vector<Ref<Component>> shown_;  // the controls signed in
    // What anyOutsidePassedOver found, and the counts of changes it was found at.
    bool anyOutside_ = false;
    uint64_t partChanges_ = 0, outsideAtParts_ = ~uint64_t{0}, outsideAtReparents_ = 0;
    bool ringShown_ = false;
    uint64_t refreshedFrame_ = ~uint64_t{0};
    int stickDir_ = 0;  // 1 up, 2 down, 3 left, 4 right; 0 centred
    float stickRepeat_ = 0;
};

}  // namespace eng
