// Attacks: trigger pulls on the weapon in hand, melee swings, and what the attack animation's shot
// event creates (projectiles, blasts, the hit volume), with flash, sound and camera shake.
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "player/FighterBody.h"
#include "player/PlayerRules.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"

namespace {
constexpr float kHitSeconds = 0.02f;  // how long a punch or swing's hit volume is on
constexpr float kSwingPause = 0.5f;   // seconds before the next punch or swing
constexpr float kPunchPose = 2;       // seconds the figure holds a punch
constexpr float kLabelScale = 0.05f;  // the name label's size over the figure
}  // namespace

void Qel_PlayerController::Shoot(bool start) {
    if (!isGround) return;
    if (numberTypeWeapon != 0) {
        if (auto* wm = wManager.get()) start ? wm->Shoot() : wm->StopShoot();
    } else if (CurrentWeapon) {
        if (start && timeHit <= 0) {
            if (anim) anim->play("Hit weapon");
            timeHit = kSwingPause;
        }
    } else if (start && timeHit <= 0) {
        if (anim) anim->play("Hit");
        waitAnimShoot = kPunchPose;
        timeHit = kSwingPause;
    }
    if (timeHit > 0) timeHit -= eng::gameTime().deltaTime;
}

void Qel_PlayerController::ShootEffect() {
    if (!CurrentWeapon || player::isMelee(CurrentWeapon->name())) {
        startRoutine(HitCorountine());
        return;
    }
    fighter::Shot shot{weaponOf(CurrentWeapon.get()), Bullet.get(), BulletShotgun.get(), BulletSpeed,
                       object().localScale().x > 0, true};
    shot.shooter = &object();
    if (!fighter::fireShot(scene(), shot)) return;
    waitAnimShoot = fighter::kShotBlink;
    if (mainCam)
        if (auto* shake = mainCam->object().getComponent<eng::Animator>()) shake->play("Shake");
}

eng::Routine Qel_PlayerController::HitCorountine() {
    return fighter::swing(CurrentWeapon ? HitWeaponCollider : HitCollider, kHitSeconds);
}

void Qel_PlayerController::MuzzleFlashManager() {
    if (CanvasTransform) {
        eng::Vec3 s = CanvasTransform->localScale();
        CanvasTransform->setLocalScale({object().localScale().x > 0 ? kLabelScale : -kLabelScale, kLabelScale, s.z});
    }
    fighter::fadeMuzzleFlash(flash_, CurrentWeapon.get());
}

void Qel_PlayerController::ReloadWeapon() {
    if (numberTypeWeapon != 0 && wManager) wManager->ReloadWeapon();
}

void Qel_PlayerController::ReloadButtonManager() {
    if (!ReloadButton) return;
    auto* wm = wManager.get();
    bool show = CurrentWeapon && wm && wm->WeaponType != 0 && wm->AmmoCount != 0 && wm->AmmoCaseCount < wm->MaxAmmoCase;
    if (ReloadButton->activeSelf() != show) ReloadButton->setActive(show);
}
