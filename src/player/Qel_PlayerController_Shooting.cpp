// Attacks: trigger pulls on the weapon in hand, melee swings, and what the attack animation's shot
// event creates (projectiles, blasts, the hit volume), with flash, sound and camera shake.
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "player/Qel_Bullet.h"
#include "player/Qel_BulletManager.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"

void Qel_PlayerController::Shoot(bool start) {
    if (!isGround) return;
    if (numberTypeWeapon != 0) {
        if (auto* wm = wManager.get()) start ? wm->Shoot() : wm->StopShoot();
    } else if (CurrentWeapon) {
        if (start && timeHit <= 0) {
            if (anim) anim->play("Hit weapon");
            timeHit = 0.5f;
        }
    } else if (start && timeHit <= 0) {
        if (anim) anim->play("Hit");
        waitAnimShoot = 2;
        timeHit = 0.5f;
    }
    if (timeHit > 0) timeHit -= eng::gameTime().deltaTime;
}

void Qel_PlayerController::ShootEffect() {
    if (!CurrentWeapon || CurrentWeapon->name() == "Bat") {
        startRoutine(HitCorountine());
        return;
    }
    auto* wm = weaponOf(CurrentWeapon.get());
    const bool shotgun = CurrentWeapon->name() == "Shotgun";
    eng::Object* tmpl = (shotgun ? BulletShotgun : Bullet).get();
    if (!tmpl || !wm) return;
    auto& rnd = eng::engine().random();
    const eng::Vec3 at = wm->Firepos ? wm->Firepos->position() : CurrentWeapon->position();
    const float angle = static_cast<float>(rnd.range(-2, 2));
    eng::Object& shot = scene().instantiate(*tmpl, at, angle);
    const bool facingLeft = object().localScale().x > 0;
    const int damage = rnd.range(wm->Damage[0], wm->Damage[1]);
    if (shotgun) {
        eng::Vec3 s = shot.localScale();
        shot.setLocalScale({facingLeft ? 1.f : -1.f, s.y, s.z});
        if (auto* blast = shot.getComponent<Qel_Bullet>()) {
            blast->Damage = damage;
            blast->isPlayer = true;
        }
    } else {
        eng::Vec2 v = shot.right() * BulletSpeed;
        if (facingLeft) v = -v;
        if (auto* body = shot.getComponent<eng::Rigidbody2D>()) body->setVelocity(v);
        if (auto* bm = shot.getComponent<Qel_BulletManager>()) {
            bm->Damage = damage;
            bm->isPlayer = true;
        }
        // The tracer's bright head leads the way it flies.
        if (auto* sr = shot.getComponentInChildren<eng::SpriteRenderer>()) sr->flipX = facingLeft;
    }
    scene().destroy(shot, 0.5f);
    if (eng::Object* flash = CurrentWeapon->child(0))
        if (auto* sr = flash->getComponent<eng::SpriteRenderer>()) sr->color = eng::Color::white();
    if (!wm->ShotSound.empty())
        if (auto* audio = eng::engine().audio()) audio->play(wm->ShotSound);
    waitAnimShoot = 1.5f;
    if (mainCam)
        if (auto* shake = mainCam->object().getComponent<eng::Animator>()) shake->play("Shake");
}

eng::Routine Qel_PlayerController::HitCorountine() {
    eng::Ref<eng::Collider> volume = CurrentWeapon ? HitWeaponCollider : HitCollider;
    if (!volume) co_return;
    volume->setEnabled(true);
    co_await eng::WaitSeconds{0.02f};
    if (volume) volume->setEnabled(false);
}

void Qel_PlayerController::MuzzleFlashManager() {
    if (CanvasTransform) {
        eng::Vec3 s = CanvasTransform->localScale();
        CanvasTransform->setLocalScale({object().localScale().x > 0 ? 0.05f : -0.05f, 0.05f, s.z});
    }
    if (!CurrentWeapon || CurrentWeapon->childCount() == 0) return;
    auto* sr = CurrentWeapon->child(0)->getComponent<eng::SpriteRenderer>();
    if (!sr || sr->color.a <= 0) return;
    float t = eng::gameTime().deltaTime * 40;
    sr->color = eng::Color::lerp(sr->color, {1, 1, 1, 0}, t > 1 ? 1 : t);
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
