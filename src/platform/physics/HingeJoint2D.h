#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

class b2Joint;

namespace eng {

// Pins the Rigidbody2D on this object to `connectedBody` (or to the world when none) at a shared point,
// letting it turn about that point, within [lowerAngle, upperAngle] degrees when useLimits is set. The
// angle is the own body's rotation relative to the connected body, 0 when the joint is made. `anchor` is
// in this object's local space, `connectedAnchor` in the connected object's (world space for the world);
// with autoConnectedAnchor the connected anchor is wherever `anchor` lies when the joint is made.
class HingeJoint2D : public Component {
    ENG_COMPONENT(HingeJoint2D)
  public:
    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;
    Vec2 connectedAnchor;
    bool autoConnectedAnchor = false;
    bool useLimits = false;
    float lowerAngle = 0;
    float upperAngle = 0;
    bool enableCollision = false;

    static void describe(TypeBuilder<HingeJoint2D>& b);

    bool connected() const { return joint_ != nullptr; }
    float jointAngle() const;  // degrees

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    b2Joint* joint_ = nullptr;
    int slot_ = -1;
};

}  // namespace eng
