#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

class Qel_PlayerController;
class Qel_VirtualJoystick;
class PlayerHudLink;

namespace player {
// Presses a screen button the way a finger would: only while it is shown. Without a button object
// (a scene without the screen controls) it calls `fallback` instead. True when something was pressed.
bool pressButton(eng::Object* button, Qel_PlayerController& pc, void (*fallback)(Qel_PlayerController&));
// Holds a stick towards -1, 0 (centre) or +1, or lets it go when `held` is false; only on a change.
struct StickDriver {
    int last = 2;  // nothing asked yet
    void drive(Qel_VirtualJoystick* stick, bool held, int dir);
};
}  // namespace player

// Keyboard and gamepad for desktop players. Every key acts through the same sticks and screen buttons
// a finger uses, so a hidden button stays out of reach and a touch is never overridden while no key
// changes. Read at the start of each frame, before the fighter's own frame work.
class PlayerDesktopControls : public eng::Component {
    ENG_COMPONENT(PlayerDesktopControls)
public:
    static void describe(eng::TypeBuilder<PlayerDesktopControls>& b);
    float StickThreshold = 0.5f;  // gamepad stick travel that counts as pushed

    void awake() override;
    void poll();

private:
    player::StickDriver move_, attack_;
};

// The `--autoplay` pilot: walks the area, takes what it passes, faces and shoots the nearest enemy,
// reloads, switches to a loaded weapon and heals when it is safe. It only uses the sticks and buttons.
class PlayerAutopilot : public eng::Component {
    ENG_COMPONENT(PlayerAutopilot)
public:
    static void describe(eng::TypeBuilder<PlayerAutopilot>& b);
    float SightRange = 10;     // enemies closer than this are shot at
    float KeepDistance = 3;    // stops walking when an enemy is this close
    float MeleeDistance = 1;   // the same with a bat or bare fists, which must close in
    float HealBelow = 60;
    float TurnAfter = 9;       // seconds of walking one way before turning round
    float LeaveAfter = 30;     // seconds in one place before heading for the next area

    float ReadFor = 1.5f;      // seconds a tutorial message stays up before the pilot closes it

    void awake() override;
    void poll();

private:
    // The guided match: close the message once read, press what the script offers, follow the marks.
    // True while a message holds the pilot.
    bool followTutorial(Qel_PlayerController& pc, int& guideDir);
    player::StickDriver move_, attack_;
    eng::Ref<eng::Component> box_;  // the tutorial's message box, when the scene has one
    float readTime_ = 0;
    bool healAsked_ = false;  // the heal pointer showed: stand still and heal until the button goes
    float stillTime_ = 0;
    int walkDir_ = -1;
    float walkTime_ = 0, stuckTime_ = 0;
    std::string place_;  // the area the pilot is in, and for how long
    float placeTime_ = 0;
};

namespace player {
// Adds the pilot to the scene's fighter (the app calls this after a scene loads under --autoplay).
// False when the scene has no fighter.
bool attachAutopilot(eng::Scene& scene);
}  // namespace player
