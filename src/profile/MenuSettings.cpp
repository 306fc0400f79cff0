/*
 * Reads and writes the device settings in the engine's store and applies them to the sound, the
 * screen and the texts. ApplyStored brings the stored values into effect at launch; after that the
 * setters store and apply in one call. Without a store the setters still apply, and the getters
 * for sound and language fall back to their defaults.
 */
#include "profile/MenuSettings.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextCatalog.h"

#include <algorithm>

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

// The mode of this run's screen; a headless run keeps it too, so a replay toggles as its window did.
bool& fullscreenMode() {
    static bool on = false;
    return on;
}

void showMode(bool on) {
    fullscreenMode() = on;
    auto* backend = eng::engine().backend();
    // The backend is asked to switch only when its mode differs; with no backend just the
    // remembered mode changes.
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

std::string MenuSettings::Language() {
    auto& e = eng::engine();
    const auto& texts = e.texts();
    if (e.hasStore() && e.store().has(kLanguageKey)) {
        std::string code = e.store().getText(kLanguageKey, "");
        // A stored code the catalogue has no entries for is passed over, not erased.
        if (texts.entries(code)) return code;
    }
    return texts.systemLanguage();
}

void MenuSettings::SetLanguage(const std::string& code) {
    auto& e = eng::engine();
    // A refused code leaves the stored language as it was.
    if (!e.texts().setLanguage(code)) return;
    if (e.hasStore()) e.store().setText(kLanguageKey, code);
    // Every keyed text of the scene speaks the new language at once, shown or hidden, drawn or not.
    if (auto* scene = e.scene())
        for (auto* text : scene->findComponents<eng::Text>()) text->refreshFromKey();
}

std::string MenuSettings::NextLanguage() {
    const auto& texts = eng::engine().texts();
    auto all = texts.languages();
    if (all.empty()) return texts.language();
    auto it = std::find(all.begin(), all.end(), texts.language());
    // The iterator advances only if the current language was found. With en, ru, zh in the list,
    // en gives ru, and both zh and an unlisted language give en.
    return it == all.end() || ++it == all.end() ? all.front() : *it;
}

void MenuSettings::ApplyStored(std::optional<bool> fullscreenFromCommandLine) {
    eng::engine().texts().setLanguage(Language());
    if (auto* audio = eng::engine().audio()) audio->setMuted(!SoundOn());
    // Goes through showMode, not SetFullscreen, so a mode from the command line is never written
    // to the store.
    showMode(fullscreenFromCommandLine.value_or(storedFlag(kFullscreenKey, false)));
}
