#pragma once
#include <SDL_keycode.h>

#include <string>
#include <string_view>

namespace eng {

// Lower-case key names shared by the window backend, scripts and game code: "escape", "space", "a".."z",
// "0".."9", "left", "right", "up", "down", "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt",
// "return", "tab", "backspace", "delete", "f1".."f12", and printable characters as themselves.
// Keys without a name of their own get SDL's name in lower case with spaces as '_' ("" for unknown).
std::string keyName(SDL_Keycode key);

// The reverse; SDLK_UNKNOWN when the name means no key.
SDL_Keycode keyCode(std::string_view name);

}  // namespace eng
