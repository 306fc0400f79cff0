/*
 * Gives a box collider its one rectangle piece in local space, and a key of size and offset by
 * which the world notices direct edits.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/Fields.h"

namespace eng {

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& b) {
    b.inherit<Collider>().field("size", &BoxCollider2D::size);
}

void BoxCollider2D::setSize(Vec2 s) {
    size = s;
    requestRebuild();
}

void BoxCollider2D::shapes(std::vector<ColliderShape>& out) const {
    // A negative size counts as positive: size (-2, 1) gives half extents 1 and 0.5.
    Vec2 h{std::abs(size.x) / 2, std::abs(size.y) / 2};
    ColliderShape s;
    s.points = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                offset + Vec2{-h.x, h.y}};
    out.push_back(std::move(s));
}

void BoxCollider2D::shapeKey(std::vector<float>& out) const {
    putKey(out, keyValues());
}

ENG_REGISTER(BoxCollider2D)

}  // namespace eng
