/*
 * Maps graphics from their object's own space to screen pixels, through the object's transform and
 * then the canvas, and supplies the default hit test and the tinted draw colour.
 */
#include "platform/ui/UiGraphic.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace eng {

Vec2 UiPaintContext::toPixels(Vec2 local) const {
    return canvas.toPixels(object.transformPoint(local));
}

float UiPaintContext::pixelScale() const {
    Vec2 a = toPixels({0, 0}), bx = toPixels({1, 0}), by = toPixels({0, 1});
    // The geometric mean of both axis scales: an object drawn at 4 by 1 pixels per unit gives 2.
    return std::sqrt(Vec2::distance(a, bx) * Vec2::distance(a, by));
}

void UiPaintContext::paintMesh(const Picture& picture, Mesh mesh, Vec2 localPictureSize) const {
    if (mesh.indices.empty()) return;
    for (auto& v : mesh.vertices) v.position = toPixels(v.position);
    float s = pixelScale() * settling;  // pictures are asked for at the size they settle at
    painter.mesh(picture, mesh.vertices, mesh.indices,
                 {std::fabs(localPictureSize.x) * s, std::fabs(localPictureSize.y) * s});
}

bool UiGraphic::raycast(Vec2 local) const {
    return uiLocalRect(object()).contains(local);
}

Color UiGraphic::drawColor() const {
    Color c = color;
    // A disabled or inactive button leaves the colour untinted.
    if (auto* b = object().getComponent<Button>(); b && b->isActiveAndEnabled()) {
        Color t = b->currentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

}  // namespace eng
