// Carrying the decisions out: running to or from the target, facing, crouching, picking up and
// switching weapons with holsters, the trigger, punches and swings, projectiles and the muzzle flash.
#include <cmath>

#include "bots/Qel_EnemyController.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "player/FighterBody.h"
#include "player/Qel_WeaponManager.h"
#include "match/Qel_GameManager.h"

namespace {
constexpr float kReachRadius = 0.5f;
constexpr float kHitSeconds = 0.4f;
float frameTime() { return eng::gameTime().deltaTime; }
}  // namespace

void Qel_EnemyController::MovementManager() {
    // Backing away takes precedence over attacking, so a retreating shooter is held to 2, not 3.
    // isWalkBack is still last frame's value here, and the new limit is first used by the next
    // frame's Ai_Manager.
    MaxMoveSpeed = isWalkBack ? 2.f : (isAttack ? 3.f : 4.f);
    const float vx = rBody ? rBody->velocity().x : 0.f;
    velocityMagnitude = std::fabs(vx);
    // Running ends a crouch. The crouch survives in the frame it starts because SitAndJump stops
    // the body before this speed is read.
    if (velocityMagnitude > 0.5f) isSit = false;
    // An armed bot faces its target whichever way it moves, which is what makes walking backwards
    // possible. Without a target it keeps its last facing.
    if (CurrentWeapon) {
        if (!Target) return;
        const float tx = Target->position().x, x = object().position().x;
        if (tx < x) {
            face(1);
            // With the target at x 2 and the bot at 5, the bot faces left; a speed of +2 then
            // carries it away, so it counts as walking back. The 0.1 margin keeps slight drift
            // from switching the animation.
            isWalkBack = vx > 0.1f;
        } else if (tx > x) {
            face(-1);
            isWalkBack = vx < -0.1f;
        }
        return;
    }
    // With bare hands the facing follows the movement and may override the turn AttackManager made
    // earlier in the frame. Below 0.1 that earlier turn stands.
    if (vx > 0.1f) face(-1);
    else if (vx < -0.1f) face(1);
    isWalkBack = false;
}

void Qel_EnemyController::AnimatorManager() {
    if (!anim) return;
    anim->setBool("isBack", isWalkBack);
    anim->setFloat("speed move", velocityMagnitude);
    anim->setInt("weapon type", typeWeapon);
    anim->setBool("Wait", waitAnimShoot > 0);
    anim->setBool("isSit", isSit);
}

// What happens depends on which reference Target matches. A weapon is run to until the ground
// probe reports an item, then equipped; an enemy is run to only while isAttack is false, so an
// attacking bot is not pushed on.
void Qel_EnemyController::Approach() {
    if (!Target) return;
    const float towards = Target->position().x < object().position().x ? -MaxMoveSpeed : MaxMoveSpeed;
    if (Target.get() == TargetWeapon.get()) {
        if (isWeapon) EquipObj(TargetWeapon.get());
        else setVelocityX(towards);
    } else if (Target.get() == TargetEnemy.get()) {
        if (!isAttack) setVelocityX(towards);
    }
}

void Qel_EnemyController::RunBack() {
    // From 10 units outward the velocity is left alone, so this call does not undo the Approach
    // made just before it for a distant enemy.
    if (!Target || distanceTo(Target.get()) >= 10) return;
    setVelocityX(Target->position().x < object().position().x ? MaxMoveSpeed : -MaxMoveSpeed);
}

void Qel_EnemyController::SitAndJump(int type) {
    // AttackManager passes 0 or 1, and 0 means no reaction.
    if (type != 1) return;
    if (rBody) rBody->setVelocity({0, 0});
    isSit = true;
}

void Qel_EnemyController::DetectWeaponManager() {
    if (!TriggerWeapon) return;
    isWeapon = physics_->touchesCircle(TriggerWeapon->position().xy(), kReachRadius, static_cast<uint32_t>(WatsIsWeapon));
}

void Qel_EnemyController::EquipObj(eng::Object* item) {
    if (!item) return;
    auto* itemWm = item->getComponent<Qel_WeaponManager>();
    // Has to come first: it holsters the weapon of the old class while its slot is intact, and it
    // sets typeWeapon, which picks the slot filled below. An item without a weapon component
    // counts as class 0.
    ChangeWeapon(itemWm ? itemWm->WeaponType : 0);
    eng::Object* own = nullptr;
    for (auto& w : AllWeapons)
        if (w && w->name() == item->name()) {
            // The lying item is never held itself. The bot shows its own copy of the same name, so
            // item names and the names in AllWeapons must match.
            own = w.get();
            break;
        }
    if (own) {
        Weapons[typeWeapon] = own;
        own->setActive(true);
        // The comparison keeps the copy just shown from being hidden again when the bot picks up
        // the weapon it already holds.
        if (CurrentWeapon && &CurrentWeapon->object() != own) CurrentWeapon->object().setActive(false);
        CurrentWeapon = own->getComponent<Qel_WeaponManager>();
    }
    // Leaves the match's list before it is destroyed, so other bots heading for it drop it in
    // RemoveTarget.
    if (gManager)
        std::erase_if(gManager->AllWeapons, [&](const eng::Ref<eng::Object>& r) { return r.get() == item; });
    item->setActive(false);
    scene().destroy(*item);
    // Clearing TargetWeapon is what allows TargetWeaponManager to search again.
    TargetWeapon = nullptr;
    Target = nullptr;
}

void Qel_EnemyController::ChangeWeapon(int number) {
    // Runs before typeWeapon changes, since it needs the class being put away. Going from pistol
    // (1) to long gun (2) shows the pistol's namesake under BagPistol. The same class, an empty
    // slot or a class outside 0 to 2 shows nothing.
    if (typeWeapon != number && typeWeapon >= 0 && typeWeapon < 3 && Weapons[typeWeapon]) {
        const eng::Ref<eng::Object>* bags[] = {&BagHandle, &BagPistol, &BagMashinegun};
        if (eng::Object* bag = bags[typeWeapon]->get())
            if (eng::Object* lookAlike = bag->findChild(Weapons[typeWeapon]->name())) lookAlike->setActive(true);
    }
    typeWeapon = number;
}

void Qel_EnemyController::Shoot(bool start) {
    // Called every frame, but it acts only when the delay has run out, then draws a new one of up
    // to 1.5 seconds. Calls with start false draw as well, so a bot that has just come into range
    // may wait before its first shot.
    if (randomShootDelay <= 0) {
        if (CurrentWeapon && (typeWeapon == 1 || typeWeapon == 2)) {
            // Each decision to fire is a fresh pull: a gun that wants the trigger let go between
            // shots gets it, so a bot that stays in range keeps shooting at its own pace.
            if (start && !CurrentWeapon->isAvtomatic) CurrentWeapon->StopShoot();
            start ? CurrentWeapon->Shoot() : CurrentWeapon->StopShoot();
        } else if (CurrentWeapon && typeWeapon == 0) {
            if (start && timeHit <= 0) {
                if (anim) anim->play("Hit weapon");
                timeHit = 0.5f;
            }
        } else if (!CurrentWeapon) {
            if (start && TargetEnemy && distanceTo(TargetEnemy.get()) < 4 && timeHit <= 0) {
                if (anim) anim->play("Hit");
                timeHit = 0.45f;
                waitAnimShoot = 2;
            }
        }
        randomShootDelay = eng::engine().random().range(0.f, 1.5f);
    } else {
        randomShootDelay -= frameTime();
    }
    // Counts down outside the branches so that the pause between blows also passes while the
    // shooting delay is running.
    if (timeHit > 0) timeHit -= frameTime();
}

void Qel_EnemyController::ShootEffect() {
    // Fists and bat share class 0 and open a hit collider for a moment; the other classes fire a
    // projectile.
    if (typeWeapon == 0) {
        startRoutine(HitCorountine());
        return;
    }
    fighter::Shot shot{CurrentWeapon.get(), Bullet.get(), BulletShotgun.get(), BulletSpeed, facingX() > 0, false};
    shot.aimAt = TargetEnemy.get();  // turned towards an enemy on another floor
    shot.maxAim = MaxAimAngle;
    shot.shooter = &object();
    // The wait is set only when fireShot reports success. It drives the animator's "Wait" flag
    // until Ai_Manager has counted it down.
    if (fighter::fireShot(scene(), shot)) waitAnimShoot = fighter::kShotBlink;
}

eng::Routine Qel_EnemyController::HitCorountine() {
    // The collider is chosen as the blow starts: the weapon's if anything is held, else the
    // fist's.
    return fighter::swing(CurrentWeapon ? HitWeaponCollider : HitCollider, kHitSeconds);
}

void Qel_EnemyController::MuzzleFlashManager() {
    // Fists, bats and empty hands have no flash to fade.
    if (!CurrentWeapon || (typeWeapon != 1 && typeWeapon != 2)) return;
    fighter::fadeMuzzleFlash(flash_, &CurrentWeapon->object());
}
