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
    // With nothing to go for, the bot runs to the right at its current top speed. The velocity is
    // set directly, so wantVx_ stays 0 in this case.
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
            // isAttack is set before Approach because Approach stands still for an attacker. An
            // enemy at 18 is run to, one at 12 is shot at from where the bot stands, and one at 6
            // is shot at while RunBack moves away.
            isAttack = d < 15;
            if (d > 15) Approach();
            RunBack();
        } else if (typeWeapon == 0) {
            const float reach = bots::rules::meleeReach(static_cast<bool>(CurrentWeapon), typeWeaponEnemy);
            if (CurrentWeapon && typeWeaponEnemy == 1) eng::log().write("Attack");
            // Here Approach comes before isAttack is renewed, so it goes by last frame's result:
            // the bot makes its last step in the frame it comes within reach and strikes from
            // there.
            Approach();
            isAttack = d < reach;
        }
        return;
    }
    if (Target.get() == TargetWeapon.get()) Approach();
}

int Qel_EnemyController::enemyClass() {
    eng::Object* e = TargetEnemy.get();
    // No enemy, or one without the expected controller, counts as class 0, the same as a melee
    // fighter.
    if (!e) return 0;
    if (e == PlayerObj.get()) {
        auto* pc = playerOf_.of(e);
        return pc ? pc->numberTypeWeapon : 0;
    }
    auto* bot = botOf_.of(e);
    return bot ? bot->typeWeapon : 0;
}

namespace {
// Points `ref` at `target`, leaving it alone when it already does.
void aim(eng::Ref<eng::Object>& ref, eng::Object* target) {
    if (ref.get() != target) ref = target;
}
void aim(eng::Ref<eng::Object>& ref, const eng::Ref<eng::Object>& target) {
    if (ref.get() != target.get()) ref = target;
}
}  // namespace

void Qel_EnemyController::TargetEnemyManager() {
    // The list includes this bot itself, so fewer than two entries means there is no other bot to
    // fight. The test also guarantees the two entries that the fallback further down reads by
    // index.
    if (!gManager || gManager->AllBots.size() < 2) {
        aim(TargetEnemy, PlayerObj);
        return;
    }
    const auto& bots = gManager->botPositions.take(gManager->AllBots);
    const eng::Object* self = &object();
    const eng::Vec2 here = here_;
    int nearCount = 0;
    const BotPositions::Entry* nearest = nullptr;
    float nearestDist = std::numeric_limits<float>::max();
    for (const auto& b : bots) {
        if (!b.bot || b.bot == self) continue;
        const float d = eng::Vec2::distance(b.position, here);
        // Bots 10 or more units away are neither counted nor considered as nearest.
        if (d >= 10) continue;
        ++nearCount;
        if (d < nearestDist) {
            nearestDist = d;
            nearest = &b;
        }
    }
    // With two or more bots near, the nearest is the candidate. With one or none, it is the second
    // entry of the list, or the first if the second is this bot, so the bot never picks itself.
    const BotPositions::Entry* candidate = nearCount >= 2 ? nearest : (bots[1].bot == self ? &bots[0] : &bots[1]);
    // The candidate must be strictly closer than the player; at equal distance the player is
    // chosen.
    if (candidate && candidate->bot &&
        (!PlayerObj || eng::Vec2::distance(candidate->position, here) < distanceTo(PlayerObj.get())))
        aim(TargetEnemy, candidate->bot);
    else aim(TargetEnemy, PlayerObj);
}

void Qel_EnemyController::TargetWeaponManager() {
    if (!gManager || gManager->AllWeapons.empty()) {
        aim(Target, TargetEnemy);
        return;
    }
    // A chosen weapon is kept, even if another lies closer by now, until EquipObj or RemoveTarget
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
    if (nearest) aim(TargetWeapon, nearest);
}

void Qel_EnemyController::TargetManager() {
    eng::Object* enemy = TargetEnemy.get();
    eng::Object* weapon = TargetWeapon.get();
    if (enemy && weapon) {
        const eng::Vec2 e = enemy->position().xy(), w = weapon->position().xy();
        const float dE = eng::Vec2::distance(e, here_);
        const float dW = eng::Vec2::distance(w, here_);
        const float dEW = eng::Vec2::distance(e, w);
        // A nearer enemy always wins. With the enemy at 8, the weapon at 3 and 5 between them, the
        // weapon is fetched if it is an upgrade, since 5 is at least 3. With the enemy at 4, the
        // weapon at 3 and only 1 between them, the enemy would be closer to the weapon than the
        // bot is, so the bot fights. At equal distances Target stays unchanged.
        if (dE < dW) {
            aim(Target, enemy);
        } else if (dE > dW) {
            auto* item = itemOf_.of(weapon);
            auto* held = CurrentWeapon.get();
            // Bare hands take anything; otherwise the item's class must be higher, so a pistol is
            // not swapped for another pistol.
            const bool upgrade = !held || (item && item->WeaponType > held->WeaponType);
            aim(Target, (dEW >= dW && upgrade) ? weapon : enemy);
        }
    } else {
        aim(Target, weapon ? weapon : enemy);
    }
    eng::Object* player = PlayerObj.get();
    if (player && Target.get() == player) {
        auto* pc = playerOf_.of(player);
        // A player whose controller is disabled is not pursued. TargetEnemy may still point at the
        // player, but the empty Target sends Ai_Manager into its no-target branch.
        if (pc && !pc->enabled()) Target = nullptr;
    }
}

void Qel_EnemyController::RemoveTarget() {
    // The player is exempt because it is not in the list of bots. Target is compared before
    // TargetEnemy is cleared, as the match could not be seen afterwards.
    if (TargetEnemy && TargetEnemy.get() != PlayerObj.get() && !inBots(TargetEnemy.get())) {
        if (Target.get() == TargetEnemy.get()) Target = nullptr;
        TargetEnemy = nullptr;
        isAttack = false;
    }
    if (TargetWeapon && !listedWeapon(TargetWeapon)) {
        if (Target.get() == TargetWeapon.get()) Target = nullptr;
        TargetWeapon = nullptr;
    }
}

// Whether the living `item` is still in the match's list of lying weapons. Entries are told apart by
// whose they are (the object's shared owner), which needs no look at the entries' objects: an entry
// owned alike is this very item, alive as the item is.
bool Qel_EnemyController::listedWeapon(const eng::Ref<eng::Object>& item) const {
    if (!gManager) return false;
    const std::weak_ptr<void>& mine = item.weakBase();
    for (const auto& w : gManager->AllWeapons) {
        const std::weak_ptr<void>& theirs = w.weakBase();
        // Two owners are the same when neither orders before the other.
        if (!mine.owner_before(theirs) && !theirs.owner_before(mine)) return true;
    }
    return false;
}

void Qel_EnemyController::AttackManager() {
    if (isAttack) {
        // OnlySit lets the reaction happen once per attack and is set again when the attack ends.
        // typeMoved is redrawn in every frame without attack, so the last draw before the attack
        // decides: 0 stays upright, 1 crouches.
        if (OnlySit) {
            SitAndJump(typeMoved);
            OnlySit = false;
        }
        if (TargetEnemy) face(object().position().x < TargetEnemy->position().x ? -1.f : 1.f);
    } else {
        OnlySit = true;
        typeMoved = eng::engine().random().range(0, 2);
        // Reloading is started only between attacks, when the loaded rounds are used up.
        if (CurrentWeapon && CurrentWeapon->AmmoCaseCount <= 0) CurrentWeapon->ReloadWeapon();
    }
    // Called without attack too: that releases the trigger and keeps the delay and the blow timer
    // running.
    Shoot(isAttack);
}
