#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Platform.h"

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv, app::loadableScenes(app::findAssets()));
    if (parsed.exitCode >= 0) {
        std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return eng::endRunEarly(parsed.exitCode);
    }
    const int code = app::runGame(parsed.options);
    // In the browser the run has only begun here: the page's frames carry it on after main returns.
    if (app::kEndAtOnce && !eng::kBrowser) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
