/*
 * Translates between SDL keycodes and the lower-case names used for keys. Both directions try the
 * same steps in the same order: the fixed table, then single printable characters, then SDL's own
 * names, so a name made by keyName can be read back by keyCode.
 */
#include "platform/input/KeyNames.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace eng {
namespace {

// One row serves both directions, so each key and each name may appear only once; the first match
// wins.
struct Named {
    SDL_Keycode key;
    std::string_view name;
};

// Keys whose names are not simply their printable character.
constexpr std::array kNamed{
    Named{SDLK_ESCAPE, "escape"},
    Named{SDLK_SPACE, "space"},
    Named{SDLK_RETURN, "return"},
    Named{SDLK_KP_ENTER, "enter"},
    Named{SDLK_TAB, "tab"},
    Named{SDLK_BACKSPACE, "backspace"},
    Named{SDLK_DELETE, "delete"},
    Named{SDLK_INSERT, "insert"},
    Named{SDLK_HOME, "home"},
    Named{SDLK_END, "end"},
    Named{SDLK_PAGEUP, "pageup"},
    Named{SDLK_PAGEDOWN, "pagedown"},
    Named{SDLK_LEFT, "left"},
    Named{SDLK_RIGHT, "right"},
    Named{SDLK_UP, "up"},
    Named{SDLK_DOWN, "down"},
    Named{SDLK_LSHIFT, "lshift"},
    Named{SDLK_RSHIFT, "rshift"},
    Named{SDLK_LCTRL, "lctrl"},
    Named{SDLK_RCTRL, "rctrl"},
    Named{SDLK_LALT, "lalt"},
    Named{SDLK_RALT, "ralt"},
    Named{SDLK_LGUI, "lgui"},
    Named{SDLK_RGUI, "rgui"},
    Named{SDLK_CAPSLOCK, "capslock"},
    Named{SDLK_AC_BACK, "back"},
    Named{SDLK_F1, "f1"},
    Named{SDLK_F2, "f2"},
    Named{SDLK_F3, "f3"},
    Named{SDLK_F4, "f4"},
    Named{SDLK_F5, "f5"},
    Named{SDLK_F6, "f6"},
    Named{SDLK_F7, "f7"},
    Named{SDLK_F8, "f8"},
    Named{SDLK_F9, "f9"},
    Named{SDLK_F10, "f10"},
    Named{SDLK_F11, "f11"},
    Named{SDLK_F12, "f12"},
};

// The keypad 5 key, "Keypad 5" to SDL, becomes "keypad_5". The cast to unsigned char is needed
// because tolower is undefined for negative values, which bytes of non-ASCII names can be.
std::string sdlNameLowered(SDL_Keycode key) {
    std::string s = SDL_GetKeyName(key);
    for (char& c : s) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string keyName(SDL_Keycode key) {
    if (key == SDLK_UNKNOWN) return {};
    for (auto& n : kNamed)
        if (n.key == key) return std::string(n.name);
    // Space and delete lie just outside this range and are found in the table above.
    if (key > SDLK_SPACE && key < 127) {  // printable ASCII: SDL's keycode is the (lower-case) character
        return std::string(1, static_cast<char>(std::tolower(static_cast<int>(key))));
    }
    return sdlNameLowered(key);
}

SDL_Keycode keyCode(std::string_view name) {
    if (name.empty()) return SDLK_UNKNOWN;
    for (auto& n : kNamed)
        if (n.name == name) return n.key;
    // A single character stands for its own key and letter case is ignored, so "A" gives the same
    // key as "a". Space, control characters and non-ASCII bytes give no key.
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (c > ' ' && c < 127) return static_cast<SDL_Keycode>(std::tolower(c));
        return SDLK_UNKNOWN;
    }
    std::string sdl(name);
    // Undoes the underscores put in by sdlNameLowered. A lone "_" never gets here, as the
    // single-character case has already taken it.
    std::replace(sdl.begin(), sdl.end(), '_', ' ');
    return SDL_GetKeyFromName(sdl.c_str());  // case-insensitive; SDLK_UNKNOWN if no such key
}

}  // namespace eng
