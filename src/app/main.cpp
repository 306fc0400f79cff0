#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/GameApp.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Platform.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One heap for every thread: pictures made on the picture workers otherwise sit in heaps of their
    // own whose freed pages the main thread never reuses (a menu session peaked about 6 MiB higher).
    mallopt(M_ARENA_MAX, 1);
#endif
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
