/*
 * Runs a weapon on two countdowns, one between shots and one for a reload, both lowered in update.
 * Shoot spends a round, plays an animation state and starts the shot countdown; with the magazine
 * empty it starts a reload instead. StartReload raises isReload, and update then goes through
 * ReloadProgress until the time is up, the magazine is refilled and EndReload restores the idle
 * state. An unequipped item also joins the match's list on awake and settles when it touches a
 * floor.
 */
#include "player/Qel_WeaponManager.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "player/MatchLink.h"
#include "player/PlayerRules.h"
#include "player/Qel_PlayerController.h"

void Qel_WeaponManager::describe(eng::TypeBuilder<Qel_WeaponManager>& b) {
    b.field("WeaponType", &Qel_WeaponManager::WeaponType)
        .field("Damage", &Qel_WeaponManager::Damage)
        .field("ShootDelay", &Qel_WeaponManager::ShootDelay)
        .field("MaxAmmoCase", &Qel_WeaponManager::MaxAmmoCase)
        .field("AmmoCaseCount", &Qel_WeaponManager::AmmoCaseCount)
        .field("isAvtomatic", &Qel_WeaponManager::isAvtomatic)
        .field("ReloadDelay", &Qel_WeaponManager::ReloadDelay)
        .field("Firepos", &Qel_WeaponManager::Firepos)
        .field("pController", &Qel_WeaponManager::pController)
        .field("Velocity", &Qel_WeaponManager::Velocity)
        .field("isEqipid", &Qel_WeaponManager::isEqipid)
        .field("anim", &Qel_WeaponManager::anim)
        .field("AmmoCount", &Qel_WeaponManager::AmmoCount)
        .field("isShoot", &Qel_WeaponManager::isShoot)
        .field("isReload", &Qel_WeaponManager::isReload)
        .field("isPlayerWeapon", &Qel_WeaponManager::isPlayerWeapon)
        .field("panelReload", &Qel_WeaponManager::panelReload)
        .field("_isTimeShoot", &Qel_WeaponManager::_isTimeShoot)
        .field("_isReloadTime", &Qel_WeaponManager::_isReloadTime)
        .field("ShotSound", &Qel_WeaponManager::ShotSound)
        .operation("Shoot", &Qel_WeaponManager::Shoot)
        .operation("StopShoot", &Qel_WeaponManager::StopShoot)
        .operation("ReloadWeapon", &Qel_WeaponManager::ReloadWeapon)
        .operation("EndReload", &Qel_WeaponManager::EndReload);
}
ENG_REGISTER(Qel_WeaponManager)

// A lying item joins the match's list as soon as it exists, whoever created it.
void Qel_WeaponManager::awake() {
    // isEqipid has to be set before awake runs, or a held copy would be listed with the lying
    // items.
    if (isEqipid) return;
    if (auto* list = player::match::allWeapons(scene())) list->push_back(eng::Ref<eng::Object>(&object()));
}

void Qel_WeaponManager::start() { AmmoCaseCount = MaxAmmoCase; }

void Qel_WeaponManager::update() {
    float dt = eng::gameTime().deltaTime;
    if (_isTimeShoot > 0) _isTimeShoot -= dt;
    if (_isReloadTime > 0) _isReloadTime -= dt;
    // Comes after the countdowns, so the panel and the end check see this frame's remaining time.
    if (isReload) ReloadProgress();
    if (AmmoCount < 0) AmmoCount = 0;
}

void Qel_WeaponManager::ReloadProgress() {
    // A reload begun with a full magazine skips the wait and ends at the next update, with no
    // panel shown.
    if (AmmoCaseCount != MaxAmmoCase) {
        if (isPlayerWeapon) ShowReloadPanel();
        if (_isReloadTime > 0) return;
        player::refillMagazine(AmmoCaseCount, MaxAmmoCase, AmmoCount);
    }
    EndReload();
    isReload = false;
}

// The reload panel is the second child of the first child of the player's "Canvas"; its first child
// is the fill image that empties as the reload runs.
void Qel_WeaponManager::ShowReloadPanel() {
    if (!pController) return;
    eng::Object* canvas = pController->object().findChild("Canvas");
    eng::Object* holder = canvas ? canvas->child(0) : nullptr;
    eng::Object* panel = holder ? holder->child(1) : nullptr;
    // Kept so that EndReload can hide the panel without searching the hierarchy again.
    panelReload = panel;
    if (!panel) return;
    panel->setActive(true);
    // The fill is the share of time left: 0.5 s of a 2 s ReloadDelay gives 0.25. A delay of 0
    // gives 0 instead of dividing by zero.
    if (eng::Object* fill = panel->child(0))
        if (auto* img = fill->getComponent<eng::Image>()) img->fillAmount = ReloadDelay > 0 ? _isReloadTime / ReloadDelay : 0;
}

void Qel_WeaponManager::Play(const char* state) {
    if (anim) anim->play(state);
}

void Qel_WeaponManager::Shoot() {
    // Cleared first, so a call that is refused or turns into a reload leaves it empty.
    lastShot_.clear();
    if (isReload || WeaponType == 0) return;
    if (AmmoCaseCount > 0) {
        // isShoot holds a non-automatic weapon to one shot until StopShoot; _isTimeShoot limits
        // the rate of both kinds. With ShootDelay 0.5 and frames of 0.25 s, the second update
        // after a shot allows the next.
        if (isShoot || _isTimeShoot > 0) return;
        const char* state = nullptr;
        if (WeaponType == 2) state = Velocity ? "avtomat Shoot run" : "avtomat Shoot";
        else if (WeaponType == 1) state = Velocity ? "pistol Shoot run" : "pistol Shoot";
        // An unknown type leaves here before a round is spent.
        if (!state) return;
        Play(state);
        lastShot_ = state;
        --AmmoCaseCount;
        _isTimeShoot = ShootDelay;
        if (!isAvtomatic) isShoot = true;
        return;
    }
    if (_isTimeShoot <= 0 && AmmoCount > 0) StartReload(ReloadDelay);
}

void Qel_WeaponManager::StopShoot() { isShoot = false; }

void Qel_WeaponManager::ReloadWeapon() {
    if (_isTimeShoot > 0 || AmmoCount <= 0) return;
    StartReload(ReloadDelay);
}

void Qel_WeaponManager::StartReload(float seconds) {
    // Repeated ReloadWeapon calls would otherwise reset the countdown and keep putting the refill
    // off.
    if (isReload) return;
    Play("Reload");
    isReload = true;
    _isReloadTime = seconds;
}

// Also registered as an operation: called before the countdown is over, it drops the reload
// without a refill, since refillMagazine is called from ReloadProgress.
void Qel_WeaponManager::EndReload() {
    if (panelReload) {
        panelReload->setActive(false);
        panelReload = nullptr;
    }
    isReload = false;
    _isReloadTime = 0;
    if (WeaponType == 2) Play("avtomat");
    else if (WeaponType == 1) Play("pistol");
}

void Qel_WeaponManager::onCollisionEnter(const eng::Collision& c) {
    if (c.collider) Land(c.collider->object());
}

void Qel_WeaponManager::onTriggerEnter(eng::Collider& other) { Land(other.object()); }

// A dropped item stops on the first floor it meets and turns into a trigger the probes can find.
void Qel_WeaponManager::Land(const eng::Object& other) {
    if (other.tag() != "Floor") return;
    if (auto* body = getComponent<eng::Rigidbody2D>()) body->setBodyType(eng::BodyType::Static);
    if (auto* col = getComponent<eng::Collider>()) col->setTrigger(true);
}
