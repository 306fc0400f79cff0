#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// A rectangle of `size` centred on the object's origin plus `offset`, in the object's local space.
class BoxCollider2D : public Collider {
    ENG_COMPONENT(BoxCollider2D)
  public:
    Vec2 size{1, 1};

    static void describe(TypeBuilder<BoxCollider2D>& b);
    void setSize(Vec2 s);

    void shapes(std::vector<ColliderShape>& out) const override;
    void shapeKey(std::vector<float>& out) const override;
    bool keyIs(const std::vector<float>& key, std::vector<float>&) const override {
        return keyHolds(key, keyValues());
    }

  private:
    std::array<float, 4> keyValues() const { return {size.x, size.y, offset.x, offset.y}; }
};

}  // namespace eng
