#include "profile/MenuSettings.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace {

bool storedFlag(std::string_view key, bool absent) {
    auto& e = eng::engine();
    if (!e.hasStore() || !e.store().has(key)) return absent;
    return e.store().getInt(key, absent ? 1 : 0) != 0;
}

void storeFlag(std::string_view key, bool on) {
    auto& e = eng::engine();
    if (e.hasStore()) e.store().setInt(key, on ? 1 : 0);
}

}  // namespace

bool MenuSettings::SoundOn() { return storedFlag(kSoundKey, true); }

void MenuSettings::SetSoundOn(bool on) {
    storeFlag(kSoundKey, on);
    if (auto* audio = eng::engine().audio()) audio->setMuted(!on);
}

bool MenuSettings::Fullscreen() { return storedFlag(kFullscreenKey, false); }

void MenuSettings::SetFullscreen(bool on) {
    storeFlag(kFullscreenKey, on);
    if (auto* backend = eng::engine().backend()) backend->setFullscreen(on);
}

void MenuSettings::ApplyStored(bool screenChosenOnCommandLine) {
    if (auto* audio = eng::engine().audio()) audio->setMuted(!SoundOn());
    auto* backend = eng::engine().backend();
    if (backend && !screenChosenOnCommandLine && Fullscreen() != backend->fullscreen()) backend->setFullscreen(Fullscreen());
}
