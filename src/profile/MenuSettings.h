#pragma once
#include <string_view>

#include "profile/StoredKeys.h"

// The player's device settings, kept in the store under their own keys beside the profile:
// sound effects on or off ("SoundEffects", 1 by default) and the window or the whole screen
// ("Fullscreen", 0 by default). Setting one writes it at once and applies it.
class MenuSettings {
public:
    static constexpr std::string_view kSoundKey = keys::SoundEffects;
    static constexpr std::string_view kFullscreenKey = keys::Fullscreen;

    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    // At launch, once the store, the window and the audio exist. An explicit window size or
    // fullscreen on the command line wins over the stored screen mode.
    static void ApplyStored(bool screenChosenOnCommandLine);
};
