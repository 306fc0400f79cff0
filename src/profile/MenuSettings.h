#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "profile/StoredKeys.h"

// The player's device settings, kept in the store under their own keys beside the profile:
// sound effects on or off ("SoundEffects", 1 by default), the window or the whole screen
// ("Fullscreen", 0 by default), and the language of the game's words ("Language", a code such as
// "en" or "zh"; absent, the system's locale decides). Setting one writes it at once and applies it.
// The screen mode is one setting however it is changed (the settings switch, F11): what the switch
// shows is the screen's mode.
class MenuSettings {
public:
    static constexpr std::string_view kSoundKey = keys::SoundEffects;
    static constexpr std::string_view kFullscreenKey = keys::Fullscreen;
    static constexpr std::string_view kLanguageKey = keys::Language;

    static bool SoundOn();
    static void SetSoundOn(bool on);
    // The screen's mode in this run.
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    // The stored language when the game speaks it, else the system's.
    static std::string Language();
    static void SetLanguage(const std::string& code);
    // The language after the current one, in the catalogue's order (round again after the last).
    static std::string NextLanguage();
    // At launch, once the store, the window and the audio exist. A mode chosen on the command line
    // (--fullscreen, or --window for a window) holds for this run in place of the stored one.
    static void ApplyStored(std::optional<bool> fullscreenFromCommandLine);
};
