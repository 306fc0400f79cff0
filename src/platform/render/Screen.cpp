/*
 * Keeps one screen size for all callers; a size under one pixel either way is ignored.
 */
#include "platform/render/Screen.h"

namespace eng {

namespace {
Vec2& screenSlot() {
    static Vec2 size{1280, 720};
    return size;
}
}  // namespace

Vec2 screenSize() {
    return screenSlot();
}

void setScreenSize(Vec2 pixels) {
    if (pixels.x >= 1 && pixels.y >= 1) screenSlot() = pixels;
}

}  // namespace eng
