#include "platform/render/DrawGeometry.h"

namespace eng {

void Mesh::addQuad(const std::array<DrawVertex, 4>& c) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), c.begin(), c.end());
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void Mesh::append(const Mesh& other) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
}

std::array<DrawVertex, 4> spriteCorners(DrawSpace space, const SpriteDraw& s) {
    // (u, v) of the picture for each corner: v = 0 is the picture's top row.
    const std::array<Vec2, 4> unit{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};  // from the bottom left
    std::array<DrawVertex, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        Vec2 f = unit[i];  // fraction across and up
        Vec2 local;
        if (space == DrawSpace::World) {
            local = {(f.x - s.pivot.x) * s.size.x, (f.y - s.pivot.y) * s.size.y};
        } else {
            // Screen: y grows downwards, the pivot is measured from the top left.
            local = {(f.x - s.pivot.x) * s.size.x, ((1 - f.y) - s.pivot.y) * s.size.y};
        }
        float rot = space == DrawSpace::World ? s.rotation : -s.rotation;
        out[i].position = s.position + rotateDeg(local, rot);
        out[i].color = s.color;
        out[i].uv = {s.uv.x + f.x * s.uv.w, s.uv.y + (1 - f.y) * s.uv.h};
    }
    return out;
}

namespace {
Vec2 perp(Vec2 d) {
    return {-d.y, d.x};
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
}  // namespace

Mesh lineMesh(const std::vector<Vec2>& pts, float width, Color color, bool loop) {
    Mesh m;
    size_t n = pts.size();
    if (n < 2 || width <= 0) return m;
    float hw = width * 0.5f;
    // Offset of each point to the left of the path: the mitre, limited so sharp turns stay tidy.
    auto offsetAt = [&](size_t i) -> Vec2 {
        bool hasPrev = i > 0 || loop, hasNext = i + 1 < n || loop;
        Vec2 p = pts[i];
        Vec2 dIn = hasPrev ? (p - pts[(i + n - 1) % n]).normalized() : Vec2{};
        Vec2 dOut = hasNext ? (pts[(i + 1) % n] - p).normalized() : Vec2{};
        if (!hasPrev) return perp(dOut) * hw;
        if (!hasNext) return perp(dIn) * hw;
        Vec2 nIn = perp(dIn), nOut = perp(dOut);
        Vec2 miter = (nIn + nOut).normalized();
        float c = dot(miter, nOut);
        if (miter.length() < 0.5f || c < 0.5f) return nOut * hw;  // too sharp: plain offset
        return miter * (hw / c);
    };
    std::vector<Vec2> off(n);
    for (size_t i = 0; i < n; ++i) off[i] = offsetAt(i);
    size_t segments = loop ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        size_t a = s, b = (s + 1) % n;
        if (Vec2::distance(pts[a], pts[b]) < 1e-6f) continue;
        std::array<DrawVertex, 4> q;
        q[0] = {pts[a] - off[a], color, {0, 1}};
        q[1] = {pts[b] - off[b], color, {1, 1}};
        q[2] = {pts[b] + off[b], color, {1, 0}};
        q[3] = {pts[a] + off[a], color, {0, 0}};
        m.addQuad(q);
    }
    return m;
}

}  // namespace eng
