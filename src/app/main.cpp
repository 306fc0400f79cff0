#include <cstdio>

#include "app/GameApp.h"
#include "platform/core/FrameLoop.h"

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv, app::loadableScenes(app::findAssets()));
    if (parsed.exitCode >= 0) {
        std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return eng::endRunEarly(parsed.exitCode);
    }
    return app::runGame(parsed.options);
}
