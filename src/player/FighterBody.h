#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "player/MuzzleFlash.h"

namespace eng {
template <class T>
class TypeBuilder;
class Collider;
class Object;
class Rigidbody2D;
class Scene;
}  // namespace eng
class Qel_WeaponManager;

// The stickman body the player and the bots share: what a shot leaves behind, the melee hit volume,
// the muzzle flash fading out, hits into armour and health with their blood, the fall into the
// ragdoll and the worn skin. Each controller keeps its own fields and calls these with them.
namespace fighter {

inline constexpr float kShotLife = 0.5f;        // seconds a projectile or blast lives
inline constexpr float kShotBlink = 1.5f;       // seconds the figure holds its firing pose
inline constexpr float kFlashFadeRate = 40;     // the muzzle flash fades out in 1/40 s
inline constexpr float kBloodSeconds = 1;       // a blood spray's life
inline constexpr float kCorpseThrow = 1500;     // the force a killed fighter's ragdoll is thrown with

// A shot of the held gun: a projectile from the weapon's fire point, or the shotgun's blast, with
// the weapon's damage roll, its sound and its muzzle flash. `byPlayer` marks the projectile as the
// player's, so the kills it makes count. False when there is nothing to fire.
struct Shot {
    Qel_WeaponManager* weapon = nullptr;
    eng::Object* bullet = nullptr;
    eng::Object* blast = nullptr;
    float speed = 0;
    bool facingLeft = false;
    bool byPlayer = false;
    // A bullet (not a blast) is turned towards this fighter's chest, by at most maxAim degrees.
    const eng::Object* aimAt = nullptr;
    float maxAim = 0;
    // The fighter holding the gun: a fighter standing between it and the muzzle is still shot.
    const eng::Object* shooter = nullptr;
};
// Degrees to turn a shot leaving `muzzle` so it flies at `target`, within `maxAim`; a shot's right
// direction is reversed while its shooter faces left, so the angle is mirrored then.
float aimAngle(eng::Vec3 muzzle, eng::Vec3 target, bool facingLeft, float maxAim);
bool fireShot(eng::Scene& scene, const Shot& shot);

// A melee blow: the hit volume is switched on for `seconds`.
eng::Routine swing(eng::Ref<eng::Collider> volume, float seconds);

// The flash on the held weapon (its first child) fades out a little each frame.
void fadeMuzzleFlash(player::MuzzleFlash& kept, eng::Object* weapon);

// Armour takes a hit while it lasts, health after it. True when health took it.
bool absorbHit(float& health, float& armor, int damage);
// The spray a hit leaves where it landed: the heavy one on a death, the light one on bare skin.
void bleed(eng::Scene& scene, float health, float armor, const eng::Ref<eng::Object>& blood,
           const eng::Ref<eng::Object>& heavy, eng::Vec2 at);

// The figure gives way to its ragdoll: the drawn body hides, the ragdoll shows with the figure's
// facing and is thrown to the side `dir`; the fighter's own collider stops and its body freezes.
void fallAsRagdoll(eng::Object& self, const eng::Ref<eng::Object>& body, const eng::Ref<eng::Object>& ragdoll,
                   float dir, eng::Rigidbody2D* rb);

// The ten skin pieces, one list each, in the order a skin is put on.
using SkinPart = std::vector<eng::Ref<eng::Object>>;
using SkinParts = std::array<SkinPart*, 10>;
template <class F>
SkinParts skinParts(F& f) {
    return {&f.HeadSkin,      &f.BodySkin,      &f.RightHandSkin,  &f.LeftHandSkin,  &f.RightLegSkin,
            &f.LeftLegSkin,   &f.RightHandmSkin, &f.LeftHandmSkin, &f.RightLegmSkin, &f.LeftLegmSkin};
}
// Declares the ten skin fields of a fighter kind, in their declared order.
template <class F>
eng::TypeBuilder<F>& describeSkins(eng::TypeBuilder<F>& b) {
    return b.field("HeadSkin", &F::HeadSkin)
        .field("BodySkin", &F::BodySkin)
        .field("RightHandSkin", &F::RightHandSkin)
        .field("RightHandmSkin", &F::RightHandmSkin)
        .field("LeftHandSkin", &F::LeftHandSkin)
        .field("LeftHandmSkin", &F::LeftHandmSkin)
        .field("RightLegSkin", &F::RightLegSkin)
        .field("RightLegmSkin", &F::RightLegmSkin)
        .field("LeftLegSkin", &F::LeftLegSkin)
        .field("LeftLegmSkin", &F::LeftLegmSkin);
}
// Puts on skin number `skin` (its piece of every part) over the plain figure, whose eyes go;
// -1 is the plain figure itself.
void wearSkin(const SkinParts& parts, int skin, const eng::Ref<eng::Object>& eyes);

}  // namespace fighter
