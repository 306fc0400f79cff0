#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;

namespace eng {

class Collider;
class Rigidbody2D;
template <class T>
class TypeBuilder;

// A solid contact that began this physics step, as one of the two sides sees it. `collider` is the
// incoming (other) collider, `otherCollider` the receiver's own. `normal` points from `collider` towards
// `otherCollider`; `relativeVelocity` is the other side's velocity minus the own side's, at the contact
// point, before the step resolved the contact. All in world units (metres) and seconds.
struct Collision {
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    Vec2 point;
    Vec2 normal;
    Vec2 relativeVelocity;
};

// One piece of a collider's outline in the collider object's local space (before its scale).
struct ColliderShape {
    bool circle = false;
    Vec2 center;               // circle
    float radius = 0;          // circle
    std::vector<Vec2> points;  // convex polygon, any winding, at most 8 points
};

// Base of the 2D colliders. A collider takes the tag and layer of its object, belongs to the body of the
// nearest Rigidbody2D on its object or a parent (a fixed body of its own when there is none), and exists
// in the physics world while it is enabled and active. Changing isTrigger, offset, size, friction or
// bounciness at run time rebuilds it at the next physics step (or right away through the setters).
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;

    template <class T>
    static void describeFields(TypeBuilder<T>& b) {
        b.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("offset", static_cast<Vec2 T::*>(&Collider::offset))
            .field("friction", static_cast<float T::*>(&Collider::friction))
            .field("bounciness", static_cast<float T::*>(&Collider::bounciness));
    }

    const std::string& tag() const;
    int layer() const;
    void setTrigger(bool on);
    void setOffset(Vec2 o);
    // The Rigidbody2D whose body carries this collider, or none for a fixed collider.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // World-space centre of the collider's object plus its offset.
    Vec2 worldCenter() const;

    // The outline pieces in local space; kinds fill these from their own fields.
    virtual void shapes(std::vector<ColliderShape>& out) const = 0;
    // The values that decide the outline, compared each step to spot changes.
    virtual void shapeKey(std::vector<float>& out) const = 0;
    // Whether shapeKey would write `key` (`scratch` is room to write it in). Kinds with a short key
    // answer from their fields: the world asks for every piece every step.
    virtual bool keyIs(const std::vector<float>& key, std::vector<float>& scratch) const {
        scratch.clear();
        shapeKey(scratch);
        return scratch == key;
    }

    void onEnable() override;
    void onDisable() override;

  protected:
    void requestRebuild();
    template <size_t N>
    static bool keyHolds(const std::vector<float>& key, const std::array<float, N>& values) {
        return key.size() == N && std::equal(values.begin(), values.end(), key.begin());
    }
    template <size_t N>
    static void putKey(std::vector<float>& out, const std::array<float, N>& values) {
        out.insert(out.end(), values.begin(), values.end());
    }

  private:
    friend class PhysicsWorld;
    int slot_ = -1;  // index in the world's collider list while registered
    Rigidbody2D* attached_ = nullptr;
};

}  // namespace eng
