/*
 * Flips whichever mode MenuSettings reports, so key and settings switch share one state.
 */
#include "menus/FullscreenKey.h"

#include "profile/MenuSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

void FullscreenKey::frameStart() {
    if (eng::engine().input().keyDown("f11")) MenuSettings::SetFullscreen(!MenuSettings::Fullscreen());
}
