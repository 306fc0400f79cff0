#include "player/PlayerDesktopControls.h"

#include "player/DesktopBindings.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "player/MatchBoard.h"
#include "player/MatchLink.h"
#include "player/PlayerHudLink.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_VirtualJoystick.h"

namespace player {

// A missing button and a hidden one are treated differently: null goes to the fallback, while a
// button that is not active in the scene swallows the press and returns false. An object without a
// Button component also returns false and does not use the fallback.
bool pressButton(eng::Object* button, Qel_PlayerController& pc, void (*fallback)(Qel_PlayerController&)) {
    if (!button) {
        if (!fallback) return false;
        fallback(pc);
        return true;
    }
    if (!button->activeInScene()) return false;
    if (auto* b = button->getComponent<eng::Button>()) {
        b->click();
        return true;
    }
    return false;
}

namespace {
int wanted(bool held, int dir) {
    constexpr int kReleased = 3;
    return held ? dir : kReleased;
}
}  // namespace

void StickDriver::drive(eng::Scene& scene, bool attack, bool held, int dir) {
    if (wanted(held, dir) != last) drive(findStick(scene, attack), held, dir);
}

void StickDriver::drive(Qel_VirtualJoystick* stick, bool held, int dir) {
    const int want = wanted(held, dir);
    if (want == last || !stick) return;
    last = want;
    if (!held) stick->ScriptHold("release");
    else stick->ScriptHold(dir < 0 ? "left" : dir > 0 ? "right" : "center");
}

void FighterInputSystem::frameStart() {
    // Entries of destroyed components must go before the loop, because input is a raw pointer that
    // does not keep its target alive. The loop tests the reference again since one poll may remove
    // a later entry's component.
    std::erase_if(inputs_, [](const Entry& e) { return !e.component; });
    for (auto& e : inputs_)
        if (e.component && e.component->isActiveAndEnabled()) e.input->poll();
}

}  // namespace player

namespace {

PlayerHudLink* hudOf(eng::Scene& s) { return s.findComponent<PlayerHudLink>(); }

// Opposite keys cancel: left alone gives -1, right alone 1, both 0. The caller still counts both
// as held, so the stick is sent to "center" instead of being released.
int axisDir(bool neg, bool pos) { return (pos ? 1 : 0) - (neg ? 1 : 0); }

bool keyEvents(const eng::Input& in) {
    for (const auto& e : in.frameEvents())
        if (e.kind == eng::InputEvent::Kind::KeyDown || e.kind == eng::InputEvent::Kind::KeyUp) return true;
    return false;
}

}  // namespace

void PlayerDesktopControls::describe(eng::TypeBuilder<PlayerDesktopControls>& b) {
    b.field("StickThreshold", &PlayerDesktopControls::StickThreshold);
}
ENG_REGISTER(PlayerDesktopControls)

void PlayerDesktopControls::awake() { scene().system<player::FighterInputSystem>().add(*this, *this); }

void PlayerDesktopControls::poll() {
    if (!pc_) pc_ = getComponent<Qel_PlayerController>();
    auto* pc = pc_.get();
    if (!pc || !pc->isActiveAndEnabled()) return;
    // A window over the match (settings, a message, the result) has the keys: its focus moves and
    // presses with the same arrows, Space and A, so the fighter lets go and waits.
    if (keysTaken()) {
        heldFrame_ = 0;
        move_.drive(scene(), false, false, 0);
        attack_.drive(scene(), true, false, 0);
        return;
    }
    const eng::Input& in = eng::engine().input();
    using player::DesktopAction;
    auto held = [&](DesktopAction a) {
        for (auto k : player::keysOf(a))
            if (in.keyHeld(k)) return true;
        return false;
    };
    // Keys are held and let go only by the frame's key events: in a frame without any, the keys read
    // in the frame before still hold and none went down.
    const uint64_t frame = eng::gameTime().frame;
    const bool keysStill = heldFrame_ != 0 && heldFrame_ + 1 == frame && !keyEvents(in);
    heldFrame_ = frame;
    if (!keysStill)
        held_ = {held(DesktopAction::MoveLeft), held(DesktopAction::MoveRight), held(DesktopAction::AimLeft),
                 held(DesktopAction::AimRight), held(DesktopAction::FireFacing)};
    auto down = [&](DesktopAction a) {
        if (keysStill) return false;
        for (auto k : player::keysOf(a))
            if (in.keyDown(k)) return true;
        return false;
    };

    // Move: A / D, or the left stick.
    const bool mL = held_.moveLeft, mR = held_.moveRight;
    const eng::Vec2 ls = in.gamepadStick(0), rs = in.gamepadStick(1);
    bool moveHeld = mL || mR;
    int moveDir = axisDir(mL, mR);
    if (!moveHeld && std::fabs(ls.x) > StickThreshold) {
        moveHeld = true;
        moveDir = ls.x < 0 ? -1 : 1;
    }
    move_.drive(scene(), false, moveHeld, moveDir);

    // Aim and fire: arrow keys or J / L, the right stick, or the right trigger towards the facing.
    const bool aL = held_.aimLeft, aR = held_.aimRight;
    bool attackHeld = aL || aR;
    int attackDir = axisDir(aL, aR);
    if (!attackHeld && std::fabs(rs.x) > StickThreshold) {
        attackHeld = true;
        attackDir = rs.x < 0 ? -1 : 1;
    }
    if (!attackHeld && held_.fireFacing) {
        attackHeld = true;
        attackDir = pc->object().localScale().x > 0 ? -1 : 1;
    }
    attack_.drive(scene(), true, attackHeld, attackDir);

    // The HUD is looked for only when one of its buttons is asked for.
    auto btn = [&](eng::Ref<eng::Object> PlayerHudLink::*field) {
        PlayerHudLink* hud = hudOf(scene());
        return hud ? (hud->*field).get() : nullptr;
    };
    if (down(DesktopAction::Jump))
        player::pressButton(btn(&PlayerHudLink::JumpButton), *pc, [](Qel_PlayerController& p) { p.Jump(); });
    if (down(DesktopAction::Crouch))
        player::pressButton(btn(&PlayerHudLink::CrouchButton), *pc, [](Qel_PlayerController& p) { p.SitButton(); });
    if (down(DesktopAction::PickUp))
        player::pressButton(pc->DragButton.get(), *pc, [](Qel_PlayerController& p) { p.EquipObjButton(); });
    if (down(DesktopAction::Reload))
        player::pressButton(pc->ReloadButton.get(), *pc, [](Qel_PlayerController& p) { p.ReloadWeapon(); });
    if (down(DesktopAction::Heal))
        player::pressButton(pc->ButtonHealth.get(), *pc, [](Qel_PlayerController& p) { p.HealthButton(); });
    auto slot = [&](int i) { return i < static_cast<int>(pc->ButtonsChangeWeapon.size()) ? pc->ButtonsChangeWeapon[i].get() : nullptr; };
    if (down(DesktopAction::Slot1))
        player::pressButton(slot(0), *pc, [](Qel_PlayerController& p) { p.ChangeWeapon(0); });
    if (down(DesktopAction::Slot2))
        player::pressButton(slot(1), *pc, [](Qel_PlayerController& p) { p.ChangeWeapon(1); });
    if (down(DesktopAction::Map)) ToggleMap();
    if (down(DesktopAction::Travel)) Travel();
}

bool PlayerDesktopControls::keysTaken() {
    if (!ui_) ui_ = &scene().system<eng::UiSystem>();
    return ui_->keyFocus().engaged();
}

void PlayerDesktopControls::Travel() {
    // The door's or the passage's button, whichever the match shows now: pressed as a finger would.
    MatchBoard* gm = player::match::board(scene());
    if (!gm) return;
    for (eng::Object* b : {gm->TravelButton.get(), gm->TravelButtonHouse.get()})
        if (b && b->activeInScene())
            if (auto* button = b->getComponent<eng::Button>()) return button->click();
}

void PlayerDesktopControls::ToggleMap() {
    // With the clock stopped (the settings window, a tutorial message) the map stays as it is.
    if (eng::engine().time().timeScale == 0) return;
    scene().system<player::FighterInputSystem>().toggleMap();
}
