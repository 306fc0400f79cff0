#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// A simple polygon through `points` (local space, plus `offset`), convex or not, either winding. Convex
// outlines of up to 8 points are one piece; others are cut into triangles.
class PolygonCollider2D : public Collider {
    ENG_COMPONENT(PolygonCollider2D)
  public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    static void describe(TypeBuilder<PolygonCollider2D>& b);
    void setPoints(std::vector<Vec2> p);

    void shapes(std::vector<ColliderShape>& out) const override;
    void shapeKey(std::vector<float>& out) const override;
};

}  // namespace eng
