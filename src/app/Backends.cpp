/*
 * Builds what a run needs from its parsed options: the window, the sound output, the script's tap
 * and stick hooks, and the callbacks for a newly loaded scene. The window icon and the sound table
 * are looked up under the engine's assets folder, so that folder must be set first. prepareGame
 * has to run before the first scene loads, because it adds its callbacks to onSceneLoaded.
 */
#include "app/Backends.h"

#include <cstdio>

#include "menus/FullscreenKey.h"
#include "profile/MenuSettings.h"
#include "platform/render/Screen.h"
#include "app/MatchRecorder.h"
#include "app/PlayerAutopilot.h"
#include "player/Qel_VirtualJoystick.h"
#include "profile/DeveloperKeys.h"
#include "profile/Qel_GlobalData.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/SynthAudio.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/WindowBackend.h"

#ifndef REDAZEV_ICON_ART
#define REDAZEV_ICON_ART "avatar0"
#endif

namespace app {

std::unique_ptr<eng::FrameBackend> makeBackend(const Options& options) {
    // Comes before the headless return, so a run without a window still gets the requested screen
    // size.
    eng::setScreenSize({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    if (options.headless) return nullptr;
    eng::WindowOptions w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.fullscreen = options.fullscreen;
    w.vsync = options.vsync;
    // The screenshot is saved at exit, after the last draw, so frames are kept only when one was
    // asked for.
    w.keepFrames = !options.screenshot.empty();
    w.icon = eng::engine().assetsDir() / "art" / (std::string(REDAZEV_ICON_ART) + ".svg");
    try {
        return std::make_unique<eng::WindowBackend>(w);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "redazev: %s\n", e.what());
        // Null also stands for headless, so the caller checks options.headless to tell a failed
        // window apart.
        return nullptr;
    }
}

std::string displayProblem(const Options& options) { return options.headless ? std::string() : eng::missingDisplay(); }

std::unique_ptr<eng::Audio> makeAudio(const Options& options) {
    return eng::openAudioInBackground(eng::engine().assetsDir() / "data" / "sounds.json", options.headless);
}

ScriptHooks makeScriptHooks() {
    ScriptHooks hooks;
    // An empty string means the tap worked; otherwise the text says which check stopped it, from
    // lookup to visibility to the tap itself.
    hooks.tap = [](const std::string& path) -> std::string {
        eng::Scene* scene = eng::engine().scene();
        eng::Object* target = scene ? scene->find(path) : nullptr;
        if (!target) return "no object at \"" + path + "\"";
        if (!target->activeInScene()) return "\"" + path + "\" is hidden";
        if (!eng::tapObject(*target))
            return "\"" + path + "\" cannot be tapped (off screen, covered or masked)";
        return {};
    };
    hooks.stick = player::scriptStick;
    return hooks;
}


void applyPlayerSettings(const Options& options) {
    // With --window alone this passes false, with --fullscreen true, and with neither nullopt,
    // meaning the command line made no choice.
    MenuSettings::ApplyStored(options.screenChosen ? std::optional<bool>(options.fullscreen) : std::nullopt);
}

void prepareGame(const Options& options) {
    // A match started from the command line sees the stored progress, as one started from the menu does.
    if (options.scene != "Main") Qel_GlobalData::LoadProfile();
    if (options.dev) DeveloperKeys::SetEnabled(true);
    eng::engine().onSceneLoaded.push_back([](eng::Scene& scene) { scene.system<FullscreenKey>(); });
    // The pilot takes the fighter of every battle scene, including those reached through the menu.
    if (options.autoplay)
        eng::engine().onSceneLoaded.push_back([](eng::Scene& scene) {
            player::attachAutopilot(scene);
            app::attachRecorder(scene);
        });
}

}  // namespace app
