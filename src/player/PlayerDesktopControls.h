#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace eng {
class UiSystem;
}
class Qel_PlayerController;
class Qel_VirtualJoystick;
class PlayerHudLink;

namespace player {
// Presses a screen button the way a finger would: only while it is shown. Without a button object
// (a scene without the screen controls) it calls `fallback` instead. True when something was pressed.
bool pressButton(eng::Object* button, Qel_PlayerController& pc, void (*fallback)(Qel_PlayerController&));
// Holds a stick towards -1, 0 (centre) or +1, or lets it go when `held` is false; only on a change,
// so the scene's stick of that side is looked for only then.
struct StickDriver {
    int last = 2;  // nothing asked yet
    void drive(eng::Scene& scene, bool attack, bool held, int dir);
    void drive(Qel_VirtualJoystick* stick, bool held, int dir);
};

// What drives the fighter's sticks and buttons at the start of each frame: the desktop keys, the pilot.
class FighterInput {
public:
    virtual ~FighterInput() = default;
    virtual void poll() = 0;
};

// Polls the registered inputs after the engine's input and before the frame's physics and updates.
class FighterInputSystem : public eng::SceneSystem {
public:
    explicit FighterInputSystem(eng::Scene&) {}
    void add(eng::Component& c, FighterInput& input) { inputs_.push_back({eng::Ref<eng::Component>(&c), &input}); }
    void frameStart() override;

    // What the map key does: the navigator map of the scene says it when it starts (opens or closes
    // the full map). Nothing while none has, or once it is gone.
    void setMapToggle(eng::Component& map, std::function<void()> toggle) {
        map_ = eng::Ref<eng::Component>(&map);
        toggleMap_ = std::move(toggle);
    }
    void toggleMap() {
        if (map_ && toggleMap_) toggleMap_();
    }

private:
    eng::Ref<eng::Component> map_;
    std::function<void()> toggleMap_;
    struct Entry {
        eng::Ref<eng::Component> component;  // empty once the component is gone
        FighterInput* input;
    };
    std::vector<Entry> inputs_;
};
}  // namespace player

// Keyboard and gamepad for desktop players. Every key acts through the same sticks and screen buttons
// a finger uses, so a hidden button stays out of reach and a touch is never overridden while no key
// changes. Read at the start of each frame, before the fighter's own frame work.
class PlayerDesktopControls : public eng::Component, public player::FighterInput {
    ENG_COMPONENT(PlayerDesktopControls)
public:
    static void describe(eng::TypeBuilder<PlayerDesktopControls>& b);
    float StickThreshold = 0.5f;  // gamepad stick travel that counts as pushed

    void awake() override;
    void poll() override;

private:
    // The map key opens the full map or closes it, as its buttons do.
    void ToggleMap();
    // The travel key presses the door's or the passage's button while it is shown.
    void Travel();
    bool keysTaken();

    player::StickDriver move_, attack_;
    eng::Ref<Qel_PlayerController> pc_;
    // The fighter's keys held as last read, and the frame they were read in (0: read them again).
    struct HeldKeys {
        bool moveLeft = false, moveRight = false, aimLeft = false, aimRight = false, fireFacing = false;
    };
    HeldKeys held_;
    uint64_t heldFrame_ = 0;
    eng::UiSystem* ui_ = nullptr;  // the scene's, which lives as long as this component
};
