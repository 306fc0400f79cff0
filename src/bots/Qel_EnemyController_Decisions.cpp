// Whom to fight and whether to fetch a weapon first: distance rules over the match's lists of living
// bots and lying weapons. The player is always a possible enemy.
#include <limits>

#include "bots/BotRules.h"
#include "bots/Qel_EnemyController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"
#include "match/Qel_GameManager.h"

// Acts on the target chosen in the previous frame.
void Qel_EnemyController::Ai_Manager() {
    if (waitAnimShoot > 0) waitAnimShoot -= eng::gameTime().deltaTime;
    // With no target the bot runs to the right, keeping its vertical speed so that falls and jumps
    // go on.
    if (!Target) {
        isAttack = false;
        if (rBody) rBody->setVelocity({MaxMoveSpeed, rBody->velocity().y});
        isWalkBack = false;
        return;
    }
    if (Target.get() == TargetEnemy.get()) {
        typeWeaponEnemy = enemyClass();
        const float d = distanceTo(TargetEnemy.get());
        const bool enemyKnown = typeWeaponEnemy >= 0 && typeWeaponEnemy <= 2;
        if ((typeWeapon == 1 || typeWeapon == 2) && enemyKnown) {
            // A gun keeps its distance: at 20 the bot approaches, at 12 it attacks without being
            // pushed either way, and at 8 it attacks while RunBack() moves it off.
            isAttack = d < 15;
            if (d > 15) Approach();
            RunBack();
        } else if (typeWeapon == 0) {
            const float reach = bots::rules::meleeReach(static_cast<bool>(CurrentWeapon), typeWeaponEnemy);
            if (CurrentWeapon && typeWeaponEnemy == 1) eng::log().write("Attack");
            // Approach() still sees isAttack from the frame before, as the new value is set only
            // afterwards.
            Approach();
            isAttack = d < reach;
        }
        return;
    }
    if (Target.get() == TargetWeapon.get()) Approach();
}

// Falls back to 0, the melee class, when there is no enemy or it lacks the expected controller.
int Qel_EnemyController::enemyClass() const {
    const eng::Object* e = TargetEnemy.get();
    if (!e) return 0;
    if (e == PlayerObj.get()) {
        auto* pc = e->getComponent<Qel_PlayerController>();
        return pc ? pc->numberTypeWeapon : 0;
    }
    auto* bot = e->getComponent<Qel_EnemyController>();
    return bot ? bot->typeWeapon : 0;
}

void Qel_EnemyController::TargetEnemyManager() {
    // A list of fewer than two holds no bot to fight besides this one, which leaves the player.
    if (!gManager || gManager->AllBots.size() < 2) {
        TargetEnemy = PlayerObj;
        return;
    }
    const auto& bots = gManager->botPositions.take(gManager->AllBots);
    const eng::Object* self = &object();
    const eng::Vec2 here = object().position().xy();
    int nearCount = 0;
    const BotPositions::Entry* nearest = nullptr;
    float nearestDist = std::numeric_limits<float>::max();
    for (const auto& b : bots) {
        if (!b.bot || b.bot == self) continue;
        const float d = eng::Vec2::distance(b.position, here);
        if (d >= 10) continue;
        ++nearCount;
        if (d < nearestDist) {
            nearestDist = d;
            nearest = &b;
        }
    }
    // With two or more bots nearer than 10 the nearest is the candidate, otherwise one of the
    // first two entries that is not this bot. Both indexes exist because the list has at least two
    // bots here, provided the table is invalidated whenever the list shrinks within a frame, as
    // Death() does.
    const BotPositions::Entry* candidate = nearCount >= 2 ? nearest : (bots[1].bot == self ? &bots[0] : &bots[1]);
    // The candidate must be strictly closer than the player: a bot at 6 loses to a player at 5.
    // Without a player any living candidate is taken.
    if (candidate && candidate->bot &&
        (!PlayerObj || eng::Vec2::distance(candidate->position, here) < distanceTo(PlayerObj.get())))
        TargetEnemy = candidate->bot;
    else TargetEnemy = PlayerObj;
}

void Qel_EnemyController::TargetWeaponManager() {
    if (!gManager || gManager->AllWeapons.empty()) {
        Target = TargetEnemy;
        return;
    }
    // A chosen weapon is kept even if a nearer one appears, until EquipObj() or RemoveTarget()
    // clears it.
    if (TargetWeapon) return;
    eng::Object* nearest = nullptr;
    float nearestDist = std::numeric_limits<float>::max();
    for (auto& w : gManager->AllWeapons) {
        if (!w || !w->activeInScene()) continue;
        const float d = distanceTo(w.get());
        if (d < nearestDist) {
            nearestDist = d;
            nearest = w.get();
        }
    }
    if (nearest) TargetWeapon = nearest;
}

void Qel_EnemyController::TargetManager() {
    if (TargetEnemy && TargetWeapon) {
        const float dE = distanceTo(TargetEnemy.get());
        const float dW = distanceTo(TargetWeapon.get());
        const float dEW = eng::Vec2::distance(TargetEnemy->position().xy(), TargetWeapon->position().xy());
        if (dE < dW) {
            Target = TargetEnemy;
        } else if (dE > dW) {
            auto* item = TargetWeapon->getComponent<Qel_WeaponManager>();
            const bool upgrade = !CurrentWeapon || (item && item->WeaponType > CurrentWeapon->WeaponType);
            // The weapon is worth the detour only if it is better than the one in hand and the
            // enemy is no closer to it than the bot. With dE 6 and dW 4, an unarmed bot fetches it
            // at dEW 5 but turns to the enemy at dEW 3. Equal dE and dW leave Target unchanged.
            Target = (dEW >= dW && upgrade) ? TargetWeapon : TargetEnemy;
        }
    } else {
        Target = TargetWeapon ? TargetWeapon : TargetEnemy;
    }
    if (Target && Target.get() == PlayerObj.get()) {
        auto* pc = PlayerObj->getComponent<Qel_PlayerController>();
        // A player whose controller is switched off is no target; Ai_Manager() then ends the
        // attack.
        if (pc && !pc->enabled()) Target = nullptr;
    }
}

void Qel_EnemyController::RemoveTarget() {
    // The player is never in the bot list, so it is exempt from the check.
    if (TargetEnemy && TargetEnemy.get() != PlayerObj.get() && !inBots(TargetEnemy.get())) {
        // Target has to be compared before TargetEnemy is cleared, or it would go on pointing at
        // the removed bot. The weapon below follows the same order.
        if (Target.get() == TargetEnemy.get()) Target = nullptr;
        TargetEnemy = nullptr;
        isAttack = false;
    }
    if (TargetWeapon) {
        const eng::Object* target = TargetWeapon.get();
        bool listed = false;
        if (gManager)
            for (auto& w : gManager->AllWeapons)
                if (w.get() == target) {
                    listed = true;
                    break;
                }
        if (!listed) {
            if (Target.get() == TargetWeapon.get()) Target = nullptr;
            TargetWeapon = nullptr;
        }
    }
}

void Qel_EnemyController::AttackManager() {
    if (isAttack) {
        // The reaction runs once per attack. While no attack is on it is drawn anew each call, so
        // the last draw before the attack counts.
        if (OnlySit) {
            SitAndJump(typeMoved);
            OnlySit = false;
        }
        if (TargetEnemy) face(object().position().x < TargetEnemy->position().x ? -1.f : 1.f);
    } else {
        OnlySit = true;
        typeMoved = eng::engine().random().range(0, 2);
        if (CurrentWeapon && CurrentWeapon->AmmoCaseCount <= 0) CurrentWeapon->ReloadWeapon();
    }
    // Called outside an attack too, since that releases the trigger and lets the pauses run down.
    Shoot(isAttack);
}
