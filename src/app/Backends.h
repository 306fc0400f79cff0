#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace app {

// The window (drawing, events) for a windowed run; null when headless.
std::unique_ptr<eng::FrameBackend> makeBackend(const Options& options);
// Why a windowed run cannot show its window here (no display), or empty.
std::string displayProblem(const Options& options);
// Sound through the device, or the silent one when headless or without a device.
std::unique_ptr<eng::Audio> makeAudio(const Options& options);
// The game's answers to the script steps that need the UI and the battle controls.
ScriptHooks makeScriptHooks();
// Whether the built-in pilot for --autoplay exists in this build.
// Everything the game adds to the engine before the first scene: dump sections, the profile load.
void prepareGame(const Options& options);
// The player's stored device settings (sound effects, screen mode), once the window and audio exist.
void applyPlayerSettings(const Options& options);

}  // namespace app
