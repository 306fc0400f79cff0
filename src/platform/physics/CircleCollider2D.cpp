/*
 * Gives a circle collider its single circle piece around the offset, and a key of radius and
 * offset for spotting direct edits.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/core/Fields.h"

namespace eng {

void CircleCollider2D::describe(TypeBuilder<CircleCollider2D>& b) {
    b.inherit<Collider>().field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::setRadius(float r) {
    radius = r;
    requestRebuild();
}

void CircleCollider2D::shapes(std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.circle = true;
    s.center = offset;
    // The object's scale is not applied here; the world multiplies it in when it makes the Box2D
    // shape.
    s.radius = std::abs(radius);
    out.push_back(std::move(s));
}

void CircleCollider2D::shapeKey(std::vector<float>& out) const {
    putKey(out, keyValues());
}

ENG_REGISTER(CircleCollider2D)

}  // namespace eng
