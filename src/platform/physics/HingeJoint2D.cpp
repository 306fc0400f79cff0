/*
 * Registers a hinge with the physics world while the component is enabled and reports its current
 * angle. Box2D's joint is reached through joint_, which may be null.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "platform/core/Fields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

void HingeJoint2D::describe(TypeBuilder<HingeJoint2D>& b) {
    b.field("connectedBody", &HingeJoint2D::connectedBody)
        .field("anchor", &HingeJoint2D::anchor)
        .field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .field("autoConnectedAnchor", &HingeJoint2D::autoConnectedAnchor)
        .field("useLimits", &HingeJoint2D::useLimits)
        .field("lowerAngle", &HingeJoint2D::lowerAngle)
        .field("upperAngle", &HingeJoint2D::upperAngle)
        .field("enableCollision", &HingeJoint2D::enableCollision);
}

float HingeJoint2D::jointAngle() const {
    // Without a live joint the angle reads 0, the same as a hinge at rest in its reference
    // position.
    if (!joint_) return 0;
    // Box2D measures in radians; the result is in degrees.
    return static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg;
}

void HingeJoint2D::onEnable() {
    scene().system<PhysicsWorld>().addJoint(*this);
}

void HingeJoint2D::onDisable() {
    // A scene with no physics world has no joint to remove.
    if (auto* world = scene().findSystem<PhysicsWorld>()) world->removeJoint(*this);
}

ENG_REGISTER(HingeJoint2D)

}  // namespace eng
