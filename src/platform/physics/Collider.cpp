/*
 * Ties a collider's life in the physics world to its component being enabled, and passes on
 * changes made through the setters.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Scene.h"

namespace eng {

const std::string& Collider::tag() const {
    return object().tag();
}
int Collider::layer() const {
    return object().layer();
}

void Collider::setTrigger(bool on) {
    isTrigger = on;
    requestRebuild();
}

void Collider::setOffset(Vec2 o) {
    offset = o;
    requestRebuild();
}

Vec2 Collider::worldCenter() const {
    return object().transformPoint(offset);
}

void Collider::requestRebuild() {
    // An unregistered collider has nothing to rebuild; its current fields are read when it is
    // added.
    if (slot_ < 0) return;
    if (auto* world = scene().findSystem<PhysicsWorld>()) world->rebuildCollider(*this);
}

void Collider::onEnable() {
    scene().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    // Looks the world up without requiring one, since it may already be gone when the collider is
    // disabled.
    if (auto* world = scene().findSystem<PhysicsWorld>()) world->removeCollider(*this);
}

}  // namespace eng
