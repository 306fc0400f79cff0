#pragma once
#include <array>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class Qel_PlayerController;

// One weapon: an item lying in the world, or a copy held by the player or a bot. It owns the weapon's
// numbers, the fire-rate and magazine rules and reloading; the wielder's shooting animation raises the
// event that actually creates the shot.
class Qel_WeaponManager : public eng::Component {
    ENG_COMPONENT(Qel_WeaponManager)
public:
    static void describe(eng::TypeBuilder<Qel_WeaponManager>& b);

    int WeaponType = 0;              // 0 melee, 1 pistol, 2 long gun
    std::array<int, 2> Damage{0, 1}; // low inclusive, high exclusive
    float ShootDelay = 0.3f;
    int MaxAmmoCase = 0;
    int AmmoCaseCount = 0;
    bool isAvtomatic = false;
    float ReloadDelay = 1;
    eng::Ref<eng::Object> Firepos;
    eng::Ref<Qel_PlayerController> pController;  // on a player's held copy
    bool Velocity = false;
    bool isEqipid = false;
    eng::Ref<eng::Animator> anim;
    int AmmoCount = 0;
    bool isShoot = false;
    bool isReload = false;
    bool isPlayerWeapon = false;
    eng::Ref<eng::Object> panelReload;
    float _isTimeShoot = 0;
    float _isReloadTime = 0;
    std::string ShotSound;  // effect the wielder plays when the shot leaves

    void Shoot();
    void StopShoot();
    void ReloadWeapon();
    void EndReload();

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;

    // The state the last Shoot() played, empty when it did not fire (read by tests and the pilot).
    const std::string& lastShotState() const { return lastShot_; }

private:
    void StartReload(float seconds);
    void ReloadProgress();
    void ShowReloadPanel();
    void Land(const eng::Object& other);
    void Play(const char* state);

    std::string lastShot_;
};
