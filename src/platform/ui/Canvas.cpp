/*
 * Scales and places canvases that cover the screen, and converts between canvas space and window
 * pixels. place() combines the factor from scaleFactor() with the screen or the camera and writes
 * the result into the object's transform. The root answer, the scale and the camera are kept
 * between calls in mutable fields, and each is checked before it is used again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Camera.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace eng {

ENG_REGISTER(Canvas)

void Canvas::describe(TypeBuilder<Canvas>& b) {
    b.field("renderMode", &Canvas::renderMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("fitWhole", &Canvas::fitWhole)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::awake() {
    // The canvases below this one are roots no longer: the kept answers are asked again.
    scene().noteReparent();
    scene().system<UiSystem>().addCanvas(*this);
    scene().system<UiSystem>().keyFocus().partsChanged();
}

void Canvas::onDestroy() {
    scene().noteReparent();
    if (auto* ui = scene().findSystem<UiSystem>()) {
        ui->removeCanvas(*this);
        ui->keyFocus().partsChanged();
    }
}

bool Canvas::isRoot() const {
    const Scene* s = object().scene();
    // Without a scene there is no count to compare, so the parents are walked on every call. The
    // all-ones value stored then also marks an answer not yet worked out.
    const uint64_t now = s ? s->reparents() : ~uint64_t{0};
    if (s && rootCheckedAt_ == now) return root_;
    root_ = true;
    for (Object* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) {
            root_ = false;
            break;
        }
    rootCheckedAt_ = now;
    return root_;
}

float Canvas::scaleFactor() const {
    if (!fillsScreen()) return 1;
    Vec2 s = screenSize();
    const Scaled key{s, referenceResolution, matchWidthOrHeight, fitWhole, 0};
    if (sameKey(scaled_, key)) return scaled_.factor;
    scaled_ = key;
    scaled_.factor = scaleFor(s);
    return scaled_.factor;
}

bool Canvas::sameKey(const Scaled& a, const Scaled& b) {
    // The match is compared by its bytes, so a NaN equals itself and does not force a new
    // calculation on each call.
    return a.screen == b.screen && a.reference == b.reference && std::memcmp(&a.match, &b.match, sizeof a.match) == 0 &&
           a.fit == b.fit;
}

float Canvas::scaleFor(Vec2 s) const {
    float rx = referenceResolution.x > 0 ? s.x / referenceResolution.x : 1;
    float ry = referenceResolution.y > 0 ? s.y / referenceResolution.y : 1;
    if (fitWhole) return std::min(rx, ry);
    float m = clamp01(matchWidthOrHeight);
    // Blending the logarithms gives a geometric mean: ratios 2 and 1 at match 0.5 give about 1.41,
    // not 1.5.
    return std::exp2(lerp(std::log2(rx), std::log2(ry), m));
}

Vec2 Canvas::canvasSize() const {
    return screenSize() / scaleFactor();
}

Camera* Canvas::camera() const {
    Camera* c = camera_.get();
    if (!c || !c->isActiveAndEnabled()) {
        c = Camera::main(scene());
        camera_ = c;
    }
    return c;
}

void Canvas::place() {
    if (!fillsScreen() || !isRoot()) return;
    Object& o = object();
    float s = scaleFactor();
    Vec2 screen = screenSize();
    if (!overlay()) {
        if (Camera* cam = camera()) {
            // World units per canvas unit: a scale of 1.5 at 100 pixels per unit gives 0.015.
            float unitsPerPixel = 1 / cam->pixelsPerUnit();
            Vec2 c = cam->centre();
            o.setPosition({c.x, c.y, o.position().z});
            o.setRotation(0);
            o.setLocalScale({s * unitsPerPixel, s * unitsPerPixel, 1});
            return;
        }
    }
    // Also reached in camera mode when there is no camera. The object sits at the screen's middle,
    // (640, 360) on 1280 by 720.
    o.setPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    o.setRotation(0);
    o.setLocalScale({s, s, 1});
}

Vec2 Canvas::toPixels(Vec2 p) const {
    if (!overlay())
        if (Camera* cam = camera()) return cam->worldToPixels(p);
    // Flips between y up and y down: 700 on a screen 720 high becomes 20, and the same sum in
    // fromPixels() turns it back.
    return {p.x, screenSize().y - p.y};
}

std::optional<Vec2> Canvas::fromPixels(Vec2 px) const {
    if (!overlay())
        if (Camera* cam = camera()) return cam->pixelsToWorld(px);
    return Vec2{px.x, screenSize().y - px.y};
}

}  // namespace eng
