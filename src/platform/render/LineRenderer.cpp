/*
 * Turns the object's local points and width into world units and queues them as one line, reading
 * the transform afresh for each drawn frame.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/core/Fields.h"

namespace eng {

ENG_REGISTER(LineRenderer)

void LineRenderer::describe(TypeBuilder<LineRenderer>& b) {
    b.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .field("loop", &LineRenderer::loop);
}

std::vector<Vec2> LineRenderer::worldPoints() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(object().transformPoint(p));
    return out;
}

float LineRenderer::worldWidth() const {
    Vec3 s = object().lossyScale();
    // The geometric mean of both scales, since a line has one width: scales 4 and 1 double it. The
    // absolute value keeps mirrored objects drawable.
    return width * std::sqrt(std::fabs(s.x * s.y));
}

void LineRenderer::drawWorld(DrawQueue& queue) {
    if (points.size() < 2 || color.a <= 0) return;
    queue.line(DrawSpace::World, sortingOrder, worldPoints(), worldWidth(), color);
}

}  // namespace eng
