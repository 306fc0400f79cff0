#pragma once
#include "platform/core/Math.h"

namespace eng {

// The size of the screen in pixels that the UI lays itself out on and the camera takes its aspect
// from: the window's drawable size, or the --window size when headless (1280x720 unless told).
Vec2 screenSize();
void setScreenSize(Vec2 pixels);

}  // namespace eng
