/*
 * Links a component's plain fields to a Box2D body that exists only part of the time. Without a
 * body, velocity, force and impulse collect in pending members and the getters fall back to those
 * or to the object; with one, calls go straight to Box2D. Settings are compared with the applied
 * copies, so applySettings() pushes just what differs, whether a setter or a direct write changed
 * it. Enabling and disabling the component enters it in the scene's physics world and takes it
 * out.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Mapped by name because the numbers differ: Box2D counts static as 0 and dynamic as 2, the
// reverse of BodyType, so a cast would swap them.
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

void FieldCodec<BodyType>::load(BodyType& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if (s == "dynamic")
            v = BodyType::Dynamic;
        else if (s == "kinematic")
            v = BodyType::Kinematic;
        else if (s == "static")
            v = BodyType::Static;
        else
            throw ctx.error("expected \"dynamic\", \"kinematic\" or \"static\"");
    } else if (j.is_number_integer() && j >= 0 && j <= 2) {
        // The range check above keeps the cast within the three enumerators. A fractional number
        // such as 1.0 is refused, since it is not stored as an integer.
        v = static_cast<BodyType>(j.get<int>());
    } else {
        throw ctx.error("expected \"dynamic\", \"kinematic\", \"static\" or 0..2");
    }
}

nlohmann::json FieldCodec<BodyType>::dump(const BodyType& v, const DumpContext&) {
    switch (v) {
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Static:
            return "static";
        default:
            return "dynamic";
    }
}

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& b) {
    b.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("fixedRotation", &Rigidbody2D::fixedRotation)
        .field("linearDamping", &Rigidbody2D::linearDamping)
        .field("angularDamping", &Rigidbody2D::angularDamping)
        .field("simulated", &Rigidbody2D::simulated);
}

Vec2 Rigidbody2D::velocity() const {
    // Returns what setVelocity() stored, so code reads back its own value before the body exists.
    if (!body_) return pendingVelocity_;
    auto v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.f;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
    if (body_) body_->SetAngularVelocity(degPerSecond * kDegToRad);
}

void Rigidbody2D::addForce(Vec2 force) {
    if (!body_) {
        // Forces and impulses add up while waiting, whereas a waiting velocity is replaced by the
        // latest one.
        pendingForce_ += force;
        return;
    }
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (!body_) {
        pendingImpulse_ += impulse;
        return;
    }
    body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::setBodyType(BodyType t) {
    bodyType = t;
    applySettings();
}

void Rigidbody2D::setMass(float m) {
    mass = m;
    applySettings();
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale = g;
    applySettings();
}

void Rigidbody2D::setFixedRotation(bool on) {
    fixedRotation = on;
    applySettings();
}

void Rigidbody2D::setSimulated(bool on) {
    simulated = on;
    applySettings();
}

Vec2 Rigidbody2D::position() const {
    // The two sources can differ: after code moves the object, the body keeps its old place until
    // the next sync.
    if (!body_) return object().position().xy();
    auto p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : object().rotation();
}

void Rigidbody2D::applySettings() {
    // The applied copies stay untouched here, so differences are still seen once there is a body.
    if (!body_) return;
    bool massChanged = false;
    if (bodyType != appliedType_) {
        appliedType_ = bodyType;
        body_->SetType(toB2(bodyType));
        // Box2D recomputes mass from the shapes when the type or the rotation lock changes, which
        // discards the declared mass; applyMass() must therefore run after both.
        massChanged = true;
    }
    if (fixedRotation != appliedFixedRotation_) {
        appliedFixedRotation_ = fixedRotation;
        body_->SetFixedRotation(fixedRotation);
        massChanged = true;
    }
    if (mass != appliedMass_) massChanged = true;
    if (gravityScale != appliedGravity_) body_->SetGravityScale(appliedGravity_ = gravityScale);
    if (linearDamping != appliedLinearDamping_)
        body_->SetLinearDamping(appliedLinearDamping_ = linearDamping);
    if (angularDamping != appliedAngularDamping_)
        body_->SetAngularDamping(appliedAngularDamping_ = angularDamping);
    if (simulated != appliedSimulated_) body_->SetEnabled(appliedSimulated_ = simulated);
    if (massChanged) applyMass();
}

// Box2D derives mass from the shapes' areas; the body keeps their layout and takes the declared mass.
void Rigidbody2D::applyMass() {
    // Recorded even for a body that is not dynamic, so the same mass is not seen as a change
    // again. Turning dynamic later still applies it, through the type change.
    appliedMass_ = mass;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' own mass, so the ratio below is taken from their layout and
    // not from an earlier declared mass.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    float m = std::max(mass, 1e-4f);
    if (md.mass > 0) {
        // Inertia scales with mass: shapes giving mass 4 and inertia 2, with a declared mass of 1,
        // end with inertia 0.5.
        md.I *= m / md.mass;
    } else {
        // No shape gives any mass, so there is no ratio to scale by; the centre goes to the body's
        // origin and a mass of 2 gets inertia 0.2.
        md.center = {0, 0};
        md.I = m * 0.1f;
    }
    md.mass = m;
    body_->SetMassData(&md);
}

void Rigidbody2D::onEnable() {
    scene().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody2D::onDisable() {
    // Looks the world up without creating one; when there is none, there is nothing to leave.
    if (auto* world = scene().findSystem<PhysicsWorld>()) world->removeBody(*this);
}

ENG_REGISTER(Rigidbody2D)

}  // namespace eng
