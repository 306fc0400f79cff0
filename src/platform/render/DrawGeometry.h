#pragma once
#include <array>
#include <vector>

#include "platform/render/Draw.h"
#include "platform/core/Math.h"

namespace eng {

// Triangles ready for a painter.
struct Mesh {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    void addQuad(const std::array<DrawVertex, 4>& corners);  // corners in order around the quad
    void append(const Mesh& other);
};

// The four corners of a sprite (bottom left, bottom right, top right, top left of the picture).
// World space: y up, pivot measured from the bottom left. Screen space: y down, pivot from the top left.
std::array<DrawVertex, 4> spriteCorners(DrawSpace space, const SpriteDraw& s);

// A polyline of the given width as triangles, with mitred joints (bevelled where too sharp).
Mesh lineMesh(const std::vector<Vec2>& points, float width, Color color, bool loop = false);

// Rotation of a point about the origin, degrees counter-clockwise (y up).
inline Vec2 rotateDeg(Vec2 p, float deg) {
    if (deg == 0) return p;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace eng
