/*
 * Turns touches on an on-screen stick into a horizontal direction for the player's controller.
 * Pointer events and scripted commands meet in Hold, which reads the position, moves the knob and
 * writes the direction, and in SetTouched, which raises or drops the matching flag.
 * isRightJoystick decides whether the attack or the move pair is written. The controller is looked
 * up again whenever it is missing, so a stick can start before the player exists.
 */
#include "player/Qel_VirtualJoystick.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "player/PlayerRules.h"
#include "player/Qel_PlayerController.h"

void Qel_VirtualJoystick::describe(eng::TypeBuilder<Qel_VirtualJoystick>& b) {
    b.field("isRightJoystick", &Qel_VirtualJoystick::isRightJoystick)
        .field("bgImage", &Qel_VirtualJoystick::bgImage)
        .field("joystickImg", &Qel_VirtualJoystick::joystickImg)
        .field("pController", &Qel_VirtualJoystick::pController)
        .field("inputVector", &Qel_VirtualJoystick::inputVector);
}
ENG_REGISTER(Qel_VirtualJoystick)

void Qel_VirtualJoystick::start() { FindParts(); }

// Fills only what is still empty, so references already assigned are kept and repeated calls do no
// harm.
void Qel_VirtualJoystick::FindParts() {
    if (!bgImage) bgImage = getComponent<eng::Image>();
    if (!joystickImg)
        if (eng::Object* knob = object().child(0)) joystickImg = knob->getComponent<eng::Image>();
    if (!pController)
        if (eng::Object* p = scene().findWithTag("Player")) pController = p->getComponent<Qel_PlayerController>();
}

void Qel_VirtualJoystick::onPointerDown(const eng::PointerEventData& e) {
    // The direction is written before the flag goes up, so the controller doesn't see a touch with
    // the previous direction.
    onDrag(e);
    SetTouched(true);
}

void Qel_VirtualJoystick::onDrag(const eng::PointerEventData& e) {
    auto local = eng::uiScreenToLocal(object(), e.position);
    if (!local) return;
    eng::Vec2 size = eng::uiSize(object());
    // Prevents a division by zero while the background has no size.
    if (size.x <= 0 || size.y <= 0) return;
    // Hold takes fractions of the background: a local x of 50 on a width of 200 gives 0.25.
    Hold(local->x / size.x, local->y / size.y);
}

void Qel_VirtualJoystick::onPointerUp(const eng::PointerEventData&) { Release(); }

void Qel_VirtualJoystick::Press(float px, float py) {
    Hold(px, py);
    SetTouched(true);
}

void Qel_VirtualJoystick::Hold(float px, float py) {
    if (!pController) FindParts();
    player::StickReading r = player::readStick(px, py);
    inputVector = {r.vector.x, 0, r.vector.y};
    if (joystickImg)
        if (auto* rt = joystickImg->object().getComponent<eng::RectTransform>())
            rt->setAnchoredPosition({inputVector.x * (eng::uiSize(object()).x / 2.5f), 0});
    if (!pController) return;
    eng::Vec2 out{static_cast<float>(r.output), 0};
    (isRightJoystick ? pController->InputMobileVectorAttack : pController->InputMobileVectorMove) = out;
}

// Centres the knob and drops the flag; the direction last written to the controller stays, so the
// flag tells whether it counts.
void Qel_VirtualJoystick::Release() {
    inputVector = {};
    if (joystickImg)
        if (auto* rt = joystickImg->object().getComponent<eng::RectTransform>()) rt->setAnchoredPosition({0, 0});
    SetTouched(false);
}

void Qel_VirtualJoystick::SetTouched(bool on) {
    touched_ = on;
    if (!pController) FindParts();
    if (!pController) return;
    (isRightJoystick ? pController->isAttackMobile : pController->isMobileInput) = on;
}

// Fractions of the background that read fully left, centred and fully right.
bool Qel_VirtualJoystick::ScriptHold(const std::string& direction) {
    // Left and right lie half a background either side of the centre: 0.125 - 0.5 and 0.125 + 0.5.
    constexpr float kCentre = 0.125f, kLeft = -0.375f, kRight = 0.625f;
    if (direction == "release") Release();
    else if (direction == "left") Press(kLeft, kCentre);
    else if (direction == "right") Press(kRight, kCentre);
    else if (direction == "center") Press(kCentre, kCentre);
    else return false;
    return true;
}

namespace player {

Qel_VirtualJoystick* findStick(eng::Scene& scene, bool attack) {
    return scene.findComponentWhere<Qel_VirtualJoystick>(
        [&](const Qel_VirtualJoystick* s) { return s->isRightJoystick == attack; });
}

// Returns an empty string on success, otherwise the reason for failing.
std::string scriptStick(const std::string& stick, const std::string& direction) {
    eng::Scene* scene = eng::engine().scene();
    if (!scene) return "no scene is running";
    // Checked first because the lookup below would treat any other word as "move".
    if (stick != "move" && stick != "attack") return "stick needs move or attack";
    Qel_VirtualJoystick* s = findStick(*scene, stick == "attack");
    if (!s) return "this scene has no " + stick + " stick";
    if (!s->ScriptHold(direction)) return "stick needs left, right, center or release";
    return "";
}

}  // namespace player
