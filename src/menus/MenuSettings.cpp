/*
 * Keeps each switch in the key-value store and applies it to the audio or the window. The screen
 * mode also lives in memory, and that copy is what Fullscreen() answers with.
 */
#include "menus/MenuSettings.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace {

bool storedFlag(const char* key, bool absent) {
    auto& e = eng::engine();
    // Without a store or a stored key the caller's default holds: sound on, fullscreen off.
    if (!e.hasStore() || !e.store().has(key)) return absent;
    return e.store().getInt(key, absent ? 1 : 0) != 0;
}

void storeFlag(const char* key, bool on) {
    auto& e = eng::engine();
    if (e.hasStore()) e.store().setInt(key, on ? 1 : 0);
}

// The mode of this run's screen; a headless run keeps it too, so a replay toggles as its window did.
bool& fullscreenMode() {
    static bool on = false;
    return on;
}

void showMode(bool on) {
    fullscreenMode() = on;
    auto* backend = eng::engine().backend();
    // With no backend only the remembered mode changes; a window already in that mode is left
    // alone.
    if (backend && backend->fullscreen() != on) backend->setFullscreen(on);
}

}  // namespace

bool MenuSettings::SoundOn() { return storedFlag(kSoundKey, true); }

void MenuSettings::SetSoundOn(bool on) {
    storeFlag(kSoundKey, on);
    if (auto* audio = eng::engine().audio()) audio->setMuted(!on);
}

bool MenuSettings::Fullscreen() { return fullscreenMode(); }

void MenuSettings::SetFullscreen(bool on) {
    storeFlag(kFullscreenKey, on);
    showMode(on);
}

void MenuSettings::ApplyStored(std::optional<bool> fullscreenFromCommandLine) {
    if (auto* audio = eng::engine().audio()) audio->setMuted(!SoundOn());
    // A mode from the command line is shown but not stored.
    showMode(fullscreenFromCommandLine.value_or(storedFlag(kFullscreenKey, false)));
}
