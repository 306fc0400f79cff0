/*
 * Checks the mapping between SDL key codes and the text names used for keys, in both directions.
 * The first test covers keys with fixed expected names, the second those whose exact spelling is
 * left open, along with unknown input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/KeyNames.h"

namespace eng {
namespace {

TEST(KeyNames, NamesRoundTrip) {
    std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"},   {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},   {SDLK_UP, "up"},         {SDLK_DOWN, "down"},
        {SDLK_LSHIFT, "lshift"}, {SDLK_RSHIFT, "rshift"}, {SDLK_LCTRL, "lctrl"},
        {SDLK_RETURN, "return"}, {SDLK_TAB, "tab"},       {SDLK_BACKSPACE, "backspace"},
        {SDLK_F1, "f1"},         {SDLK_F10, "f10"},       {SDLK_F12, "f12"},
        {SDLK_MINUS, "-"},
    };
    // SDL key codes for letters and digits equal their character codes, so the character serves as
    // both code and name.
    for (char c = 'a'; c <= 'z'; ++c) cases.emplace_back(SDL_Keycode(c), std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) cases.emplace_back(SDL_Keycode(c), std::string(1, c));
    for (auto& [code, name] : cases) {
        EXPECT_EQ(keyName(code), name);
        EXPECT_EQ(keyCode(name), code) << name;
    }
}

TEST(KeyNames, KeysWithoutOwnNameStillRoundTripAndNonsenseIsUnknown) {
    // The spelling is not pinned for these keys, just its form: not empty, without spaces, in
    // lower case, and leading back to the same code.
    for (SDL_Keycode code : {SDLK_KP_1, SDLK_PRINTSCREEN, SDLK_MENU}) {
        auto name = keyName(code);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find(' '), std::string::npos) << name;
        // Compares the name with a lowercased copy of itself, which differs if a capital letter is
        // left in.
        EXPECT_EQ(name, [&] {
            auto s = name;
            for (auto& ch : s) ch = char(std::tolower(ch));
            return s;
        }());
        EXPECT_EQ(keyCode(name), code) << name;
    }
    EXPECT_EQ(keyName(SDLK_UNKNOWN), "");
    EXPECT_EQ(keyCode(""), SDLK_UNKNOWN);
    EXPECT_EQ(keyCode("no_such_key"), SDLK_UNKNOWN);
    EXPECT_EQ(keyCode("A"), SDLK_a) << "a capital letter means the same key";
}

}  // namespace
}  // namespace eng
