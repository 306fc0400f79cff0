/*
 * Applies melee damage when its trigger volume meets a fighter, with a throw direction based on
 * the recorded start position, and then plays the hit sound.
 */
#include "player/Qel_HitManager.h"

#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "player/FighterDamage.h"

void Qel_HitManager::describe(eng::TypeBuilder<Qel_HitManager>& b) {
    b.field("Damage", &Qel_HitManager::Damage)
        .field("isPlayer", &Qel_HitManager::isPlayer)
        .field("startPos", &Qel_HitManager::startPos)
        .field("Sound", &Qel_HitManager::Sound);
}
ENG_REGISTER(Qel_HitManager)

// Recorded once: a volume switched on again later still throws from where its owner first stood.
void Qel_HitManager::start() { startPos = object().position().xy(); }

void Qel_HitManager::onTriggerEnter(eng::Collider& other) {
    eng::Object& target = other.object();
    // Contacts without a fighter's tag are dropped first, so touching scenery neither draws a
    // damage value nor plays the sound.
    if (target.tag() != "Enemy" && target.tag() != "Player") return;
    float dir = player::throwSide(startPos.x, target.position().x);
    int damage = eng::engine().random().range(Damage[0], Damage[1]);
    // The result is ignored, so the sound follows contact with a tagged target even if hitFighter
    // returns false. The hit point is the target's position, not that of the volume.
    player::hitFighter(target, damage, dir, target.position().xy(), isPlayer);
    if (!Sound.empty())
        if (auto* audio = eng::engine().audio()) audio->play(Sound);
}
