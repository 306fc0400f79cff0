// The frame loop of the browser build: the page's animation frames drive it, the store's file is
// copied into the page's lasting storage after each commit, and the end of a run is shown in the page
// (the functions it calls live in the page's script, page.js).
#include <emscripten.h>

#include <chrono>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/store/KeyValueStore.h"

namespace eng {
namespace {

EM_JS(void, pageSaveStore, (), { Module.redazevSaveStore(); });
EM_JS(int, pageKeepsStorage, (), { return Module.redazevStorageKept ? 1 : 0; });
EM_JS(void, pageRunEnded, (int code), { Module.redazevRunEnded(code); });

// A headless run gets most of each display frame for its fixed steps, and leaves the rest to the page.
constexpr auto kHeadlessSlice = std::chrono::milliseconds(12);

void connectStore() {
    Engine& e = engine();
    if (!e.hasStore()) return;
    KeyValueStore& store = e.store();
    if (!pageKeepsStorage())
        store.markNotSaved(
            NotSavedCause::NoLastingStorage,
            "this browser keeps no storage for the page (a private window, or storage is off)");
    store.setOnCommitted([] { pageSaveStore(); });
    pageSaveStore();  // what the start wrote (keys from the address, the first profile)
}

void endRun(FrameLoopSteps& steps, int code) {
    emscripten_cancel_main_loop();
    const int exit = steps.finish(code);
    pageSaveStore();
    pageRunEnded(exit);
}

void onAnimationFrame(void* arg) {
    auto& steps = *static_cast<FrameLoopSteps*>(arg);
    std::optional<int> code;
    if (steps.fixedStep) {
        const auto until = std::chrono::steady_clock::now() + kHeadlessSlice;
        do code = steps.frame();
        while (!code && std::chrono::steady_clock::now() < until);
    } else {
        code = steps.frame();
    }
    if (!code) return;
    endRun(steps, *code);
    delete &steps;  // taken over from runFrameLoop; the loop is cancelled, so nothing calls back
}

}  // namespace

int runFrameLoop(FrameLoopSteps steps) {
    connectStore();
    auto owned = std::make_unique<FrameLoopSteps>(std::move(steps));
    // 0 frames a second: the browser's animation frames. The loop owns the steps until it ends.
    emscripten_set_main_loop_arg(&onAnimationFrame, owned.release(), 0, 0);
    return 0;
}

int endRunEarly(int code) {
    pageRunEnded(code);
    return code;
}

}  // namespace eng
