/*
 * Converts between world units, screen fractions and window pixels, all derived from the object's
 * position, orthographicSize and the current screen size. World y grows upwards and screen y
 * downwards, so each conversion flips y.
 */
#include "platform/render/Camera.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"

namespace eng {

ENG_REGISTER(Camera)

void Camera::describe(TypeBuilder<Camera>& b) {
    b.field("orthographicSize", &Camera::orthographicSize).field("backgroundColor", &Camera::backgroundColor);
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.x / s.y;
}

Vec2 Camera::centre() const {
    return object().position().xy();
}

float Camera::pixelsPerUnit() const {
    // The lower bound keeps the division finite when the size is zero or negative. A size of 5 on
    // a screen 720 pixels high gives 72 pixels per unit.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return screenSize().y / (2 * size);
}

Vec2 Camera::screenToWorld(Vec2 f) const {
    Vec2 c = centre();
    return {c.x + (f.x * 2 - 1) * halfWidth(), c.y + (1 - f.y * 2) * halfHeight()};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    Vec2 c = centre();
    float hw = halfWidth(), hh = halfHeight();
    return {((w.x - c.x) / hw + 1) * 0.5f, (1 - (w.y - c.y) / hh) * 0.5f};
}

Vec2 Camera::worldToPixels(Vec2 w) const {
    return pixelMap()(w);
}

Camera::PixelMap Camera::pixelMap() const {
    Vec2 s = screenSize();
    float ppu = pixelsPerUnit();
    return {s, ppu, centre()};
}

Vec2 Camera::pixelsToWorld(Vec2 p) const {
    Vec2 s = screenSize();
    return screenToWorld({p.x / s.x, p.y / s.y});
}

// Disabled or inactive cameras are passed over even when tagged; null when no camera is active.
Camera* Camera::main(Scene& scene) {
    for (Object* o : scene.findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    for (Camera* c : scene.findComponents<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace eng
