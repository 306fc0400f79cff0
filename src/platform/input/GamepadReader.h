#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class Input;

// Reads the first game controller through SDL's game-controller API into Input: sticks every frame
// (dead zone applied, y up) and buttons as key events "pad_a", "pad_b", "pad_start", "pad_dpup", ...,
// the analogue triggers as "pad_lefttrigger"/"pad_righttrigger" once pressed past half way.
// Controllers plugged in later are picked up; when the open one goes away its held buttons are released
// and the next connected controller, if any, takes over.
class GamepadReader {
  public:
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease =
        0.4f;  // a little lower, so a trigger resting at 0.5 does not chatter

    // Starts SDL's game-controller subsystem if nobody has yet and opens a connected controller.
    explicit GamepadReader(Input& input);
    GamepadReader();  // reads into engine().input()
    ~GamepadReader();
    GamepadReader(const GamepadReader&) = delete;
    GamepadReader& operator=(const GamepadReader&) = delete;

    // Hot-plug and button events; every other event is ignored.
    void handleEvent(const SDL_Event& e);
    // Once a frame, before the engine's frame: sticks and triggers.
    void update();

    bool connected() const { return pad_ != nullptr; }
    std::string controllerName() const;

  private:
    void openFirst();
    void open(int deviceIndex);
    void close();
    void setKey(const std::string& name, bool down);

    Input& input_;
    SDL_GameController* pad_ = nullptr;  // owned; closed in close()
    SDL_JoystickID padId_ = -1;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons_{};
    bool leftTrigger_ = false, rightTrigger_ = false;
};

// Raw SDL axis value (-32768..32767) to -1..1.
float axisValue(Sint16 raw);
// Radial dead zone: inside `deadZone` the stick reads zero; outside, the rest of the travel is stretched
// back to 0..1 so there is no jump at the edge. Length never exceeds 1.
Vec2 applyDeadZone(Vec2 stick, float deadZone = GamepadReader::kDeadZone);
// SDL stick axes (y down) to a game stick (y up), dead zone applied.
Vec2 stickFromAxes(Sint16 x, Sint16 y, float deadZone = GamepadReader::kDeadZone);
// Trigger held state after reading `value` (0..1), with a small hysteresis.
bool triggerHeld(float value, bool wasHeld);
// "pad_a", "pad_leftshoulder", ...; "" for an invalid button.
std::string padButtonName(SDL_GameControllerButton button);

}  // namespace eng
