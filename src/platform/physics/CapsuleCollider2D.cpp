/*
 * Builds a capsule's outline around the offset in local space, and a key of the fields that decide
 * it, so a changed key makes the world rebuild the pieces.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace eng {

void CapsuleCollider2D::describe(TypeBuilder<CapsuleCollider2D>& b) {
    b.inherit<Collider>()
        .field("size", &CapsuleCollider2D::size)
        .field("vertical", &CapsuleCollider2D::vertical);
}

void CapsuleCollider2D::setSize(Vec2 s) {
    size = s;
    requestRebuild();
}

// Two circles at the ends of the straight part and the rectangle between their centres.
void CapsuleCollider2D::shapes(std::vector<ColliderShape>& out) const {
    float across = std::abs(vertical ? size.x : size.y);
    float along = std::abs(vertical ? size.y : size.x);
    float r = across / 2;
    // Standing with size (0.5, 1), r is 0.25 and half is 0.25, so the circle centres lie 0.25
    // above and below the offset. The clamp keeps half from going negative when along is less than
    // across.
    float half = std::max(0.f, along / 2 - r);
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    ColliderShape end;
    end.circle = true;
    end.radius = r;
    end.center = offset + axis * half;
    out.push_back(end);
    // With no straight part the circle already pushed is the whole outline.
    if (half <= 0) return;
    end.center = offset - axis * half;
    out.push_back(end);
    ColliderShape mid;
    mid.points = {offset - axis * half - side * r, offset - axis * half + side * r,
                  offset + axis * half + side * r, offset + axis * half - side * r};
    out.push_back(std::move(mid));
}

void CapsuleCollider2D::shapeKey(std::vector<float>& out) const {
    putKey(out, keyValues());
}

ENG_REGISTER(CapsuleCollider2D)

}  // namespace eng
