#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/core/Ref.h"

namespace eng {

template <class T>
class TypeBuilder;
class Object;

// The fixed argument of a button's operation, as written in the scene: a text, a whole number, a
// number, a bool, null for none, or {"object": PATH} for a scene object (such as the button's own).
struct ButtonArgument {
    nlohmann::json value;
    Ref<Object> object;
    OpArg toOpArg() const;
};

// A tap (down, then up over the button) sends `operation` with `argument` to `target`. While pressed
// the graphics on the button's object are tinted with pressedColor; while not interactable, with
// disabledColor, and taps do nothing.
class Button : public Component, public PointerReceiver {
    ENG_COMPONENT(Button)
  public:
    Ref<Object> target;
    std::string operation;
    ButtonArgument argument;
    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The window's main button: the keyboard's focus goes to it when it is shown (Play, OK, TAKE).
    bool focusFirst = false;
    // The button that closes its window: the back key presses it while its window is on top.
    bool closesWindow = false;

    // Extra listeners added by code, called after the operation.
    std::vector<std::function<void()>> onClick;

    static void describe(TypeBuilder<Button>& b);

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerCancel() override { pressed_ = false; }
    void onEnable() override;
    void onDisable() override;
    void click();
    bool pressed() const { return pressed_; }
    Color currentTint() const;

  private:
    bool pressed_ = false;
};

}  // namespace eng
