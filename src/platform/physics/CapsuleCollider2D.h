#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// A capsule filling `size` (width, height) around the object's origin plus `offset`: two half-circles
// joined by a rectangle, standing when `vertical`, lying otherwise. When the long side is not longer
// than the short one it is a circle of the short side's diameter.
class CapsuleCollider2D : public Collider {
    ENG_COMPONENT(CapsuleCollider2D)
  public:
    Vec2 size{0.5f, 1};
    bool vertical = true;

    static void describe(TypeBuilder<CapsuleCollider2D>& b);
    void setSize(Vec2 s);

    void shapes(std::vector<ColliderShape>& out) const override;
    void shapeKey(std::vector<float>& out) const override;
    bool keyIs(const std::vector<float>& key, std::vector<float>&) const override {
        return keyHolds(key, keyValues());
    }

  private:
    std::array<float, 5> keyValues() const {
        return {size.x, size.y, offset.x, offset.y, vertical ? 1.f : 0.f};
    }
};

}  // namespace eng
