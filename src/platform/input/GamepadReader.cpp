/*
 * Turns one SDL game controller into Input state. Buttons and triggers become key events in
 * Input's queue, while stick positions are written straight into it. Button changes come from two
 * sides, handleEvent and the poll in update, and both compare with buttons_ first, so an edge seen
 * by both is sent once. Opening and closing go through open and close, which keep pad_, padId_ and
 * Input's connected flag in step.
 */
#include "platform/input/GamepadReader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"

namespace eng {

// Dividing by 32767 makes full positive travel exactly 1; -32768 would then fall just below -1,
// hence the clamp.
float axisValue(Sint16 raw) {
    return std::max(static_cast<float>(raw) / 32767.f, -1.f);
}

// With a dead zone of 0.2, (0.6, 0) has length 0.6 and becomes (0.5, 0), as 0.4 / 0.8 is 0.5. A
// corner reading of (1, 1) is cut to length 1, about (0.71, 0.71). The dead zone must be below 1
// to keep the divisor positive.
Vec2 applyDeadZone(Vec2 stick, float deadZone) {
    const float len = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // The second test matters for a negative dead zone, where a centred stick would otherwise
    // divide by zero below.
    if (len <= deadZone || len <= 0.f) return {};
    const float scaled = std::min((len - deadZone) / (1.f - deadZone), 1.f);
    return stick * (scaled / len);
}

Vec2 stickFromAxes(Sint16 x, Sint16 y, float deadZone) {
    return applyDeadZone({axisValue(x), -axisValue(y)}, deadZone);
}

// Between the two thresholds the previous state stands: 0.45 stays held on the way down but does
// not count as pressed on the way up.
bool triggerHeld(float value, bool wasHeld) {
    return wasHeld ? value >= GamepadReader::kTriggerRelease : value >= GamepadReader::kTriggerPress;
}

std::string padButtonName(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name ? std::string("pad_") + name : std::string();
}

GamepadReader::GamepadReader() : GamepadReader(engine().input()) {}

// Without controller support pad_ stays null and update returns at once, so the game runs on
// without a pad.
GamepadReader::GamepadReader(Input& input) : input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) {
        log().write(std::string("gamepad: no controller support: ") + SDL_GetError());
        return;
    }
    openFirst();
}

// The controller must be closed before its subsystem is shut down. close also writes to input_, so
// the Input has to outlive this reader.
GamepadReader::~GamepadReader() {
    close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string GamepadReader::controllerName() const {
    const char* name = pad_ ? SDL_GameControllerName(pad_) : nullptr;
    return name ? name : "";
}

void GamepadReader::openFirst() {
    // Testing pad_ in the loop moves on to the next device when one fails to open. SDL reports an
    // error as a negative count, which skips the loop.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) open(i);
}

void GamepadReader::open(int deviceIndex) {
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) {
        log().write(std::string("gamepad: cannot open: ") + SDL_GetError());
        return;
    }
    // The device index is only good for opening; later events name the controller by its instance
    // id, so that is what is kept.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    input_.setGamepadConnected(true);
    log().write("gamepad: " + controllerName());
}

void GamepadReader::close() {
    if (!pad_) return;
    // Held keys are released before the state is cleared; otherwise Input would keep them held
    // with no controller left to send the release.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (buttons_[b]) setKey(padButtonName(static_cast<SDL_GameControllerButton>(b)), false);
    if (leftTrigger_) setKey("pad_lefttrigger", false);
    if (rightTrigger_) setKey("pad_righttrigger", false);
    buttons_.fill(false);
    leftTrigger_ = rightTrigger_ = false;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padId_ = -1;
    input_.setGamepadStick(0, {});
    input_.setGamepadStick(1, {});
    input_.setGamepadConnected(false);
}

// The key takes effect at Input's next beginFrame, like a keyboard key. An empty name, from a
// button SDL cannot name, is dropped.
void GamepadReader::setKey(const std::string& name, bool down) {
    if (name.empty()) return;
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = name;
    input_.push(std::move(e));
}

void GamepadReader::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, whereas in the removal event below it is an
            // instance id.
            if (!pad_ && SDL_IsGameController(e.cdevice.which)) open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == padId_) {
                log().write("gamepad: disconnected");
                close();
                openFirst();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pad_ || e.cbutton.which != padId_ || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (buttons_[e.cbutton.button] == down) break;  // repeated or missed edge
            buttons_[e.cbutton.button] = down;
            setKey(padButtonName(static_cast<SDL_GameControllerButton>(e.cbutton.button)), down);
            break;
        }
        default:
            break;
    }
}

void GamepadReader::update() {
    if (!pad_) return;
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a); };
    input_.setGamepadStick(0,
                           stickFromAxes(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY)));
    input_.setGamepadStick(1,
                           stickFromAxes(axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY)));
    // Sends a key only when the held state flips; `held` is the member itself, so the next frame
    // compares with this result.
    auto trigger = [&](SDL_GameControllerAxis a, bool& held, const char* name) {
        const bool now = triggerHeld(axisValue(axis(a)), held);
        if (now != held) setKey(name, now);
        held = now;
    };
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, leftTrigger_, "pad_lefttrigger");
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, rightTrigger_, "pad_righttrigger");
    // Buttons normally arrive as events; this catches any edge the event queue did not bring.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const bool now = SDL_GameControllerGetButton(pad_, static_cast<SDL_GameControllerButton>(b)) != 0;
        if (now == buttons_[b]) continue;
        buttons_[b] = now;
        setKey(padButtonName(static_cast<SDL_GameControllerButton>(b)), now);
    }
}

}  // namespace eng
