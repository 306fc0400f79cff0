/*
 * Records and logs the game's host calls, then hands the ones it knows to the scene's panel or
 * asks the engine to quit. Answers travel the other way through deliverHostAnswer, which sends
 * them to an object found by path and returns 0 when there is none.
 */
#include "platform/host/DesktopHost.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/host/DesktopHostPanel.h"

namespace eng {

int deliverHostAnswer(Scene& scene, std::string_view path, std::string_view operation, std::string_view text) {
    Object* target = scene.find(path);
    if (!target) return 0;
    return target->send(operation, std::string(text));
}

void DesktopHost::call(std::string_view method, std::span<const int> args) {
    calls_.push_back({std::string(method), std::vector<int>(args.begin(), args.end())});
    std::string line = "host: " + std::string(method);
    for (int a : args) line += " " + std::to_string(a);
    log().write(line);

    // Host calls are rare (a button, the back key), so the panel is looked up for each one.
    Scene* scene = engine().scene();
    DesktopHostPanel* panel = scene ? scene->findComponent<DesktopHostPanel>() : nullptr;
    // No argument counts as 0, so a bare "OutGame" goes to the panel's Back just like "OutGame 0";
    // another number, or no panel, quits.
    const int first = args.empty() ? 0 : args.front();
    if (method == "OutGame") {
        if (first == 0 && panel)
            panel->Back();
        else
            engine().requestQuit();
    } else if (!panel) {
        return;
    } else if (method == "ShowVideoAD") {
        panel->ShowVideo(first);
    } else if (method == "SetHuiTuiID") {
        panel->PromoReady();
    } else if (method == "SetHuiTui") {
        panel->TogglePromo();
    }
}

}  // namespace eng
