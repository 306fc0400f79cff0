#pragma once
#include <string>

// The player's device settings, kept in the store under their own keys beside the profile:
// sound effects on or off ("SoundEffects", 1 by default) and the window or the whole screen
// ("Fullscreen", 0 by default), and the language of the game's words ("Language", a code such as
// "en" or "zh"; absent, the system's locale decides). Setting one writes it at once and applies it.
class MenuSettings {
public:
    static constexpr const char* kSoundKey = "SoundEffects";
    static constexpr const char* kFullscreenKey = "Fullscreen";
    static constexpr const char* kLanguageKey = "Language";

    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    // The stored language when the game speaks it, else the system's.
    static std::string Language();
    static void SetLanguage(const std::string& code);
    // The language after the current one, in the catalogue's order (round again after the last).
    static std::string NextLanguage();
    // At launch, once the store, the window and the audio exist. An explicit window size or
    // fullscreen on the command line wins over the stored screen mode.
    static void ApplyStored(bool screenChosenOnCommandLine);
};
