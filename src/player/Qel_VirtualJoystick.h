#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/core/Ref.h"

class Qel_PlayerController;

// One on-screen stick (move on the left, attack on the right). It works as a three-position switch:
// left, centre or right, written into the player's controller while a finger holds it.
class Qel_VirtualJoystick : public eng::Component, public eng::PointerReceiver {
    ENG_COMPONENT(Qel_VirtualJoystick)
public:
    static void describe(eng::TypeBuilder<Qel_VirtualJoystick>& b);

    bool isRightJoystick = false;
    eng::Ref<eng::Image> bgImage;
    eng::Ref<eng::Image> joystickImg;
    eng::Ref<Qel_PlayerController> pController;
    eng::Vec3 inputVector;

    void start() override;
    void onPointerDown(const eng::PointerEventData& e) override;
    void onDrag(const eng::PointerEventData& e) override;
    void onPointerUp(const eng::PointerEventData& e) override;

    // A finger at (px, py) of the background's size from its pivot; the same path a touch takes.
    void Press(float px, float py);
    void Hold(float px, float py);
    void Release();
    // Holds the stick fully "left", "right" or at its "center", or lets it go ("release"); for
    // scripts, desktop keys and the pilot. False for an unknown direction.
    bool ScriptHold(const std::string& direction);
    bool touched() const { return touched_; }

private:
    void FindParts();
    void SetTouched(bool on);
    bool touched_ = false;
};

namespace player {
// The script step `stick move|attack left|right|center|release` on the running scene's sticks.
// Returns "" when done, or what went wrong.
std::string scriptStick(const std::string& stick, const std::string& direction);
// The stick of that side in a scene, or null.
Qel_VirtualJoystick* findStick(eng::Scene& scene, bool attack);
}  // namespace player
