/*
 * Keeps one process-wide switch for the developer shortcuts and tests a key press against it, the
 * modifiers and the text focus.
 */
#include "profile/DeveloperKeys.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace {

#ifdef REDAZEV_DEBUG_BUILD
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

bool& enabledSlot() {
    static bool on = kDebugBuild;
    return on;
}

}  // namespace

bool DeveloperKeys::Enabled() { return enabledSlot(); }

void DeveloperKeys::SetEnabled(bool on) { enabledSlot() = on; }

bool DeveloperKeys::Pressed(const eng::Scene& scene, std::string_view key) {
    if (!Enabled()) return false;
    auto& in = eng::engine().input();
    // The key itself must go down this frame; Ctrl and Shift, from either side, need only be held.
    if (!in.keyDown(key)) return false;
    const bool ctrl = in.keyHeld("lctrl") || in.keyHeld("rctrl");
    const bool shift = in.keyHeld("lshift") || in.keyHeld("rshift");
    if (!ctrl || !shift) return false;
    auto* ui = scene.findSystem<eng::UiSystem>();
    // A scene without a UiSystem has no focus to block the shortcut.
    return !(ui && ui->focus());
}
