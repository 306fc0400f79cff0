/*
 * Shared steps of a fight for any fighter that passes in its own fields; nothing here keeps state
 * except the flash cached in MuzzleFlash. fireShot picks the template, finds a start point through
 * shotStart, turns the shot, hands it damage and ownership, and lights the weapon's flash, which
 * fadeMuzzleFlash then dims over the following frames. On the receiving side absorbHit changes
 * armour and health first, and bleed reads the changed values to choose a spray. fallAsRagdoll and
 * wearSkin switch parts of the figure on and off.
 */
#include "player/FighterBody.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/Qel_Bullet.h"
#include "player/Qel_BulletManager.h"
#include "player/Qel_DeadScript.h"
#include "player/Qel_WeaponManager.h"
#include "player/WeaponKinds.h"

namespace fighter {

namespace {
eng::SpriteRenderer* flashOf(const eng::Object* weapon) {
    eng::Object* flash = weapon ? weapon->child(0) : nullptr;
    return flash ? flash->getComponent<eng::SpriteRenderer>() : nullptr;
}

// The muzzle of a held gun sits well in front of the body (over a unit for a pistol): a fighter
// closer than that stands inside the gun's reach, and a shot leaving the muzzle would start past it.
// Such a shot leaves from just outside the shooter's own body instead, at the muzzle's height.
eng::Vec3 shotStart(eng::Scene& scene, const Shot& s, eng::Vec3 muzzle) {
    // Clear of the shooter's own collider (half width 0.25) with the widest shot (a pellet, radius 0.1):
    // shots hurt whoever they touch, their shooter too.
    constexpr float kBodyClear = 0.4f;
    if (!s.shooter) return muzzle;
    const float dir = s.facingLeft ? -1.f : 1.f;
    const eng::Vec2 from{s.shooter->position().x + dir * kBodyClear, muzzle.y};
    // Distance ahead from the clear point to the muzzle. Facing left with the shooter at x 5 and
    // the muzzle at 3.8, the point is 4.6 and the reach (3.8 - 4.6) * -1 = 0.8. Zero or less means
    // the muzzle is already that close to the body, so there is no gap to check.
    const float reach = (muzzle.x - from.x) * dir;
    if (reach <= 0) return muzzle;
    auto& physics = scene.system<eng::PhysicsWorld>();
    const eng::RaycastHit hit = physics.raycast(from, {dir, 0}, reach, physics.layerMask({"Player", "Enemy"}));
    if (!hit || &hit.collider->object() == s.shooter) return muzzle;
    return {from.x, from.y, muzzle.z};
}
}  // namespace

float aimAngle(eng::Vec3 muzzle, eng::Vec3 target, bool facingLeft, float maxAim) {
    const float dx = std::fabs(target.x - muzzle.x);
    // A target straight above or below the muzzle gives no turn. Returning on a negative maxAim
    // also keeps the clamp's bounds in order.
    if (dx < 0.01f || maxAim <= 0) return 0;
    constexpr float kDegrees = 57.2957795f;
    // dx carries no sign, so the angle is worked out as if facing right. A target 3 across and 3
    // up gives 45 degrees; with maxAim 10 that becomes 10, or -10 facing left.
    const float deg = std::clamp(std::atan2(target.y - muzzle.y, dx) * kDegrees, -maxAim, maxAim);
    return facingLeft ? -deg : deg;
}

bool fireShot(eng::Scene& scene, const Shot& s) {
    if (!s.weapon) return false;
    Qel_WeaponManager& wm = *s.weapon;
    eng::Object& gun = wm.object();
    const player::WeaponKind* kind = player::weaponKind(gun.name());
    // A gun with no known kind fires as an ordinary bullet.
    const bool shotgun = kind && kind->projectile == player::Projectile::Blast;
    eng::Object* tmpl = shotgun ? s.blast : s.bullet;
    if (!tmpl) return false;
    auto& rnd = eng::engine().random();
    const eng::Vec3 at = shotStart(scene, s, wm.Firepos ? wm.Firepos->position() : gun.position());
    // The random spread is added outside aimAngle's clamp, so the final angle can pass maxAim by
    // that much.
    float angle = static_cast<float>(rnd.range(-2, 2));
    if (!shotgun && s.aimAt) angle += aimAngle(at, s.aimAt->position(), s.facingLeft, s.maxAim);
    eng::Object& shot = scene.instantiate(*tmpl, at, angle);
    const int damage = rnd.range(wm.Damage[0], wm.Damage[1]);
    if (shotgun) {
        eng::Vec3 scale = shot.localScale();
        // The x scale is replaced, not multiplied, so a template's own width factor is dropped;
        // only y and z carry over.
        shot.setLocalScale({s.facingLeft ? 1.f : -1.f, scale.y, scale.z});
        if (auto* blast = shot.getComponent<Qel_Bullet>()) {
            blast->Damage = damage;
            if (s.byPlayer) blast->isPlayer = true;
        }
    } else {
        // Velocity follows the rotation given at instantiation. Facing left at a target 10 degrees
        // up, the angle is -10, so right points right and down, and negating it sends the shot
        // left and up.
        eng::Vec2 v = shot.right() * s.speed;
        if (s.facingLeft) v = -v;
        if (auto* body = shot.getComponent<eng::Rigidbody2D>()) body->setVelocity(v);
        if (auto* bm = shot.getComponent<Qel_BulletManager>()) {
            bm->Damage = damage;
            if (s.byPlayer) bm->isPlayer = true;
        }
        // The tracer's bright head leads the way it flies.
        if (auto* sr = shot.getComponentInChildren<eng::SpriteRenderer>()) sr->flipX = s.facingLeft;
    }
    scene.destroy(shot, kShotLife);
    if (auto* sr = flashOf(&gun)) sr->color = eng::Color::white();
    if (!wm.ShotSound.empty())
        if (auto* audio = eng::engine().audio()) audio->play(wm.ShotSound);
    return true;
}

eng::Routine swing(eng::Ref<eng::Collider> volume, float seconds) {
    if (!volume) co_return;
    volume->setEnabled(true);
    // The blow may outlast its fighter, so the reference is tested again after the wait before the
    // collider is touched.
    co_await eng::WaitSeconds{seconds};
    if (volume) volume->setEnabled(false);
}

void fadeMuzzleFlash(player::MuzzleFlash& kept, eng::Object* weapon) {
    auto* sr = kept.of(weapon);
    if (!sr || sr->color.a <= 0) return;
    // At 60 frames a second t is about 0.67, so alpha goes 1, 0.33, 0.11. A frame of 1/40 s or
    // longer clears the flash at once, and the cap at 1 stops the blend overshooting.
    const float t = eng::gameTime().deltaTime * kFlashFadeRate;
    sr->color = eng::Color::lerp(sr->color, {1, 1, 1, 0}, t > 1 ? 1 : t);
}

// Armour takes the whole hit, with nothing carried over: armour 5 and damage 30 leave armour at
// -25 and health untouched. Neither value is clamped, so callers must test for <= 0, not == 0.
bool absorbHit(float& health, float& armor, int damage) {
    if (armor > 0) {
        armor -= static_cast<float>(damage);
        return false;
    }
    health -= static_cast<float>(damage);
    return true;
}

void bleed(eng::Scene& scene, float health, float armor, const eng::Ref<eng::Object>& blood,
           const eng::Ref<eng::Object>& heavy, eng::Vec2 at) {
    // Expects the values after the hit. Death outranks armour, and a hit that uses up the last
    // armour already draws the light spray.
    eng::Object* effect = health <= 0 ? heavy.get() : (armor <= 0 ? blood.get() : nullptr);
    if (effect) scene.destroy(scene.instantiate(*effect, eng::Vec3{at}, 0), kBloodSeconds);
}

void fallAsRagdoll(eng::Object& self, const eng::Ref<eng::Object>& body, const eng::Ref<eng::Object>& ragdoll,
                   float dir, eng::Rigidbody2D* rb) {
    if (body) body->setActive(false);
    if (ragdoll) {
        // The ragdoll copies the figure's facing; its bodies are then thrown in world space.
        eng::Vec3 s = ragdoll->localScale();
        // Taking the absolute value first makes the sign depend on the figure alone, whichever way
        // the ragdoll was flipped before.
        ragdoll->setLocalScale({std::fabs(s.x) * (self.localScale().x > 0 ? 1.f : -1.f), s.y, s.z});
        ragdoll->setActive(true);
        if (auto* corpse = ragdoll->getComponent<Qel_DeadScript>()) corpse->Damage(dir * kCorpseThrow);
    }
    if (auto* col = self.getComponent<eng::Collider>()) col->setEnabled(false);
    // With its collider off, a moving body would drop through the floor, so it is made static.
    if (rb) rb->setBodyType(eng::BodyType::Static);
}

// Only switches pieces on; a skin put on earlier is not taken off. A number beyond a part's list,
// or an empty entry, leaves that part plain, though the eyes are still hidden.
void wearSkin(const SkinParts& parts, int skin, const eng::Ref<eng::Object>& eyes) {
    if (skin == -1) return;
    for (SkinPart* part : parts)
        if (skin >= 0 && skin < static_cast<int>(part->size()) && (*part)[skin]) (*part)[skin]->setActive(true);
    if (eyes) eyes->setActive(false);
}

}  // namespace fighter

namespace player {
eng::SpriteRenderer* MuzzleFlash::of(eng::Object* held) {
    if (!held) return nullptr;
    // The search runs once per change of weapon, and a weapon without a flash is remembered as
    // such too. Empty hands leave the kept pair as it was.
    if (weapon.get() != held) {
        weapon = held;
        flash = fighter::flashOf(held);
    }
    return flash.get();
}
}  // namespace player
