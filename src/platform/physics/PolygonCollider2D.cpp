/*
 * Turns one outline into the convex pieces a physics body can carry. shapes() shifts the points by
 * the offset, makes them run counter-clockwise, then emits them whole or lets triangulate() cut
 * them; the convexity test and the cutting both rely on that winding. shapeKey() lists the same
 * inputs, offset and points, as plain numbers.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace eng {

namespace {

// Positive when o, a, b turn left, negative for a right turn, zero in line: (0,0), (1,0), (1,1)
// gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Counter-clockwise outline: every turn is to the left (straight runs allowed).
bool convex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

// Needs a, b, c counter-clockwise. The tests are strict, so a point lying on an edge does not
// block an ear.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0;
}

// Ear clipping of a counter-clockwise simple polygon.
void triangulate(std::vector<Vec2> p, std::vector<ColliderShape>& out) {
    // Each pass uses up one count, so the loop ends even when no ear is found: 5 points allow at
    // most 25 passes.
    size_t guard = p.size() * p.size();
    size_t i = 0;
    while (p.size() > 3 && guard-- > 0) {
        size_t n = p.size();
        Vec2 a = p[(i + n - 1) % n], b = p[i % n], c = p[(i + 1) % n];
        bool ear = cross(a, b, c) > 0;
        for (size_t k = 0; ear && k < n; ++k) {
            Vec2 q = p[k];
            if (q == a || q == b || q == c) continue;
            if (insideTriangle(q, a, b, c)) ear = false;
        }
        if (ear) {
            ColliderShape s;
            s.points = {a, b, c};
            out.push_back(std::move(s));
            // i stays put and now names the vertex after the clipped one; the modulo wraps it when
            // the last was removed.
            p.erase(p.begin() + static_cast<long>(i % n));
        } else {
            ++i;
        }
    }
    if (p.size() == 3) {
        ColliderShape s;
        s.points = std::move(p);
        out.push_back(std::move(s));
    }
}

}  // namespace

void PolygonCollider2D::describe(TypeBuilder<PolygonCollider2D>& b) {
    b.inherit<Collider>().field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> p) {
    points = std::move(p);
    requestRebuild();
}

void PolygonCollider2D::shapes(std::vector<ColliderShape>& out) const {
    if (points.size() < 3) return;
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 v : points) p.push_back(v + offset);
    // The default square has area 1 and stays as it is; listed clockwise it gives -1 and is
    // reversed.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    // Box2D's default limit is 8 vertices per polygon.
    if (p.size() <= 8 && convex(p)) {
        ColliderShape s;
        s.points = std::move(p);
        out.push_back(std::move(s));
        return;
    }
    triangulate(std::move(p), out);
}

void PolygonCollider2D::shapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {offset.x, offset.y, static_cast<float>(points.size())});
    for (Vec2 v : points) out.insert(out.end(), {v.x, v.y});
}

ENG_REGISTER(PolygonCollider2D)

}  // namespace eng
