#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv, app::loadableScenes(app::findAssets()));
    if (parsed.exitCode >= 0) {
        std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const int code = app::runGame(parsed.options);
    if (app::kEndAtOnce) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
