/*
 * Remembers where a projectile started and, on contact, passes its damage to the target together
 * with a throw direction worked out from that start.
 */
#include "player/Qel_BulletManager.h"

#include "platform/physics/Collider.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "player/FighterDamage.h"

void Qel_BulletManager::describe(eng::TypeBuilder<Qel_BulletManager>& b) {
    b.field("Damage", &Qel_BulletManager::Damage)
        .field("isPlayer", &Qel_BulletManager::isPlayer)
        .field("startPos", &Qel_BulletManager::startPos);
}
ENG_REGISTER(Qel_BulletManager)

void Qel_BulletManager::start() { startPos = object().position().xy(); }

void Qel_BulletManager::onTriggerEnter(eng::Collider& other) {
    if (spent_) return;
    eng::Object& target = other.object();
    float dir = player::throwSide(startPos.x, target.position().x);
    // A false result leaves the projectile flying and able to hit something later; it is marked
    // spent and destroyed only after an accepted hit.
    if (!player::hitFighter(target, Damage, dir, object().position().xy(), isPlayer)) return;
    spent_ = true;
    scene().destroy(object());
}
