#include "app/Backends.h"

#include "platform/SilentAudio.h"
#include "platform/SynthAudio.h"

namespace app {

std::unique_ptr<eng::FrameBackend> makeBackend(const Options& options) { return nullptr; }

std::unique_ptr<eng::Audio> makeAudio(const Options& options) {
    return eng::openAudio(eng::engine().assetsDir() / "data" / "sounds.json", options.headless);
}

ScriptHooks makeScriptHooks() { return {}; }

bool autoplayAvailable() { return false; }

void prepareGame(const Options& options) {}

}  // namespace app
