// Hits (armour first, then health), blood, the death into a thrown ragdoll, the weapons dropped as
// loot and the daily missions a kill by the player advances.
#include <cmath>

#include "bots/BotRules.h"
#include "bots/Qel_EnemyController.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "player/FighterBody.h"
#include "player/MatchLink.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "player/Qel_WeaponManager.h"
#include "match/Qel_GameManager.h"
#include "tutorial/TutorialGate.h"

namespace {
constexpr float kRemoveSeconds = 5;
constexpr int kTutorialLootAmmo = 35;
}  // namespace

void Qel_EnemyController::Damage(int damage, float dir, eng::Vec2 pos, bool isPlayer) {
    fighter::absorbHit(Health, Armor, damage);
    if (anim) anim->play("Damage");
    if (Health <= 0) {
        // Read before Death sets isDeath. A body hit again before it is removed still bleeds, but
        // the kill and the missions are counted once.
        const bool wasAlive = !isDeath;
        Death(dir);
        if (wasAlive && isPlayer) {
            if (gManager) gManager->CountKill += 1;
            MissionChecker();
        }
    }
    fighter::bleed(scene(), Health, Armor, ParticleBlood, ParticleExtraBlood, pos);
}

void Qel_EnemyController::Death(float dir) {
    // Keeps a second fatal hit from lowering the player count, dropping loot or scheduling the
    // removal again.
    if (isDeath) return;
    isDeath = true;
    if (gManager) gManager->GeneralCountPlayers -= 1;
    fighter::fallAsRagdoll(object(), Body, PhisicsBody, dir, rBody.get());
    if (CanvasTransform) CanvasTransform->setActive(false);
    if (gManager) {
        // The object stays in the scene for another five seconds, so it leaves the list now. Other
        // bots then find it unlisted and give it up as a target.
        std::erase_if(gManager->AllBots, [&](const eng::Ref<eng::Object>& r) { return r.get() == &object(); });
        gManager->botPositions.invalidate();
        gManager->SpawnDeadInfo(FlagImage ? FlagImage->picture : eng::Picture{}, PlayerName ? PlayerName->text : "");
    }
    LootGenerate();
    setEnabled(false);
    // The spawned copy of the bot template is this object's parent.
    eng::Object* holder = object().parent();
    // A bot without a parent, or placed directly under the scene root, is destroyed alone;
    // otherwise the whole scene would be removed with it.
    if (!holder || holder == &scene().root()) holder = &object();
    scene().destroy(*holder, kRemoveSeconds);
}

void Qel_EnemyController::LootGenerate() {
    if (tutorial::inBetween()) return;
    auto& rnd = eng::engine().random();
    // A bot can drop up to three items, one for each filled slot, holstered weapons included. A
    // weapon with no template of the same name drops nothing.
    for (auto& held : Weapons) {
        if (!held) continue;
        eng::Object* prefab = nullptr;
        for (auto& p : PrefabWeapons)
            if (p && p->name() == held->name()) {
                prefab = p.get();
                break;
            }
        if (!prefab) continue;
        eng::Object& item = scene().instantiate(*prefab, object().position(), 0);
        if (tutorial::guidedMatch())
            if (auto* wm = item.getComponent<Qel_WeaponManager>()) wm->AmmoCount = kTutorialLootAmmo;
        // EquipObj and this method both match weapons by name, so the dropped item must carry the
        // name of the held one.
        item.setName(held->name());
        // Both draws lie in -150 to 149, so adding 200 gives 50 to 349 and never turns the push
        // round. With scale 1 facing left, the minus sign throws the item the way the bot faces.
        const int a = rnd.range(-150, 150);
        const int b = rnd.range(-150, 150);
        if (auto* body = item.getComponent<eng::Rigidbody2D>())
            body->addForce({-facingX() * static_cast<float>(a + 200), object().up().y * static_cast<float>(b + 200)});
        if (gManager && gManager->LevelIsCurrent) item.setParent(gManager->LevelIsCurrent.get());
    }
}

void Qel_EnemyController::MissionChecker() {
    // Stays empty when the player, its controller or its weapon is missing, which killCounts reads
    // as bare fists.
    std::string weapon;
    if (PlayerObj)
        if (auto* pc = PlayerObj->getComponent<Qel_PlayerController>(); pc && pc->CurrentWeapon)
            weapon = pc->CurrentWeapon->name();
    for (int index : Qel_GlobalData::SelectedActiveMission)
        if (bots::rules::killCounts(index, weapon)) player::profile::addMissionValue(index, 1);
}
