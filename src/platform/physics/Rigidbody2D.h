#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

class b2Body;

namespace eng {

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// Scene files write a body type as "dynamic", "kinematic", "static" or its number 0, 1, 2.
template <>
struct FieldCodec<BodyType> : PlainCodec<BodyType> {
    static constexpr const char* kName = "body type";
    static void load(BodyType& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json dump(const BodyType& v, const DumpContext&);
};

// A 2D rigid body (units: metres, kilograms, seconds; rotation in degrees). The body starts where its
// object is; after every physics step the object's world position and rotation follow the body, and when
// code moves the object the body is moved there (a teleport, velocity kept). Colliders on the object and
// on child objects without a body of their own make up its shape.
class Rigidbody2D : public Component {
    ENG_COMPONENT(Rigidbody2D)
  public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    bool fixedRotation = false;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool simulated = true;

    static void describe(TypeBuilder<Rigidbody2D>& b);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSecond);
    // A force in newtons applied over the next physics step: velocity changes by force / mass x 0.02.
    void addForce(Vec2 force);
    // An instant change of momentum: velocity changes by impulse / mass.
    void addImpulse(Vec2 impulse);
    void setBodyType(BodyType t);
    void setMass(float m);
    void setGravityScale(float g);
    void setFixedRotation(bool on);
    void setSimulated(bool on);
    Vec2 position() const;   // the body's world position
    float rotation() const;  // the body's world rotation, degrees
    bool hasBody() const { return body_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void applySettings();  // pushes changed fields into the body
    void applyMass();

    b2Body* body_ = nullptr;
    int slot_ = -1;
    // What the body was last given, to notice fields written directly.
    BodyType appliedType_ = BodyType::Dynamic;
    float appliedMass_ = 1, appliedGravity_ = 1, appliedLinearDamping_ = 0, appliedAngularDamping_ = 0.05f;
    bool appliedFixedRotation_ = false, appliedSimulated_ = true;
    // Where the object was when the body last wrote or read it.
    Vec3 syncedPosition_;
    float syncedRotation_ = 0;
    // The object's world changes as of then: while they stay the same the object has not moved.
    bool placedKnown_ = false;
    uint32_t placedSeen_ = 0;
    // Set before the body exists.
    Vec2 pendingVelocity_;
    Vec2 pendingForce_;
    Vec2 pendingImpulse_;
};

}  // namespace eng
