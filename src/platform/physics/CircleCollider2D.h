#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// A circle of `radius` around the object's origin plus `offset`; the object's larger scale widens it.
class CircleCollider2D : public Collider {
    ENG_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f;

    static void describe(TypeBuilder<CircleCollider2D>& b);
    void setRadius(float r);

    void shapes(std::vector<ColliderShape>& out) const override;
    void shapeKey(std::vector<float>& out) const override;
    bool keyIs(const std::vector<float>& key, std::vector<float>&) const override {
        return keyHolds(key, keyValues());
    }

  private:
    std::array<float, 3> keyValues() const { return {radius, offset.x, offset.y}; }
};

}  // namespace eng
