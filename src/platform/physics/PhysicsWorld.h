#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace eng {

class Rigidbody2D;
class HingeJoint2D;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The scene's 2D physics (1 world unit = 1 metre). Created on first use; gravity, layer names and the
// pairs of layers that do not collide come from assets/data/physics.json when it exists:
//   {"gravity": [0, -20], "layers": {"names": {"Weapon": 8}}, "collision matrix": [["Weapon", "Weapon"]]}
// Each 0.02 s step it moves bodies to where code put their objects, applies changed fields, simulates,
// writes positions back, then tells both sides' components of trigger enter / stay (every step while
// overlapping, the first included) / leave and of solid contacts that began. The components of the
// collider's own object are told, and those of the object holding its Rigidbody2D when that differs.
class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(float dt) override;
    void frameStart() override;

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Queries see triggers too. A collider passes the mask when bit (1 << its layer) is set.
    Collider* overlapCircle(Vec2 center, float radius, uint32_t layerMask = ~0u);
    // Whether anything passing the mask overlaps the circle (overlapCircle's test, cheaper for masks of
    // few pieces).
    bool touchesCircle(Vec2 center, float radius, uint32_t layerMask = ~0u);
    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, uint32_t layerMask = ~0u);
    Collider* overlapPoint(Vec2 point, uint32_t layerMask = ~0u);
    // The nearest collider along the ray; a ray that starts inside a collider does not hit it.
    RaycastHit raycast(Vec2 from, Vec2 direction, float distance, uint32_t layerMask = ~0u,
                       bool hitTriggers = true);

    // Layer collision matrix (all pairs collide unless the data file or code says otherwise).
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // Layer names from the data file: the layer's number, or -1 when unknown.
    int layerIndex(std::string_view name) const;
    uint32_t layerMask(std::initializer_list<std::string_view> names) const;

    // Pushes objects moved by code and changed fields into the world now (done before every step).
    void syncTransforms();
    size_t bodyCount() const;  // bodies in the world, fixed colliders' own bodies included
    double solverSeconds() const;  // wall time spent inside Box2D's step so far (for profiling)

    // Called by the physics components.
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void rebuildCollider(Collider& c);
    void addJoint(HingeJoint2D& j);
    void removeJoint(HingeJoint2D& j);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
