#pragma once
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collider.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Picture.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "player/KeptComponent.h"
#include "player/MatchLink.h"
#include "player/MuzzleFlash.h"

namespace eng {
class PhysicsWorld;
}
class Qel_WeaponManager;

namespace player {
// A number on the HUD as last written, so that it is formatted again only when it changes (or
// something else wrote the text).
struct ShownNumber {
    double value = std::numeric_limits<double>::quiet_NaN();
    std::string text;
};
// Writes `value` into `text` through `format` unless it already shows it.
template <class Format>
void showNumber(eng::Text& text, double value, ShownNumber& shown, Format&& format) {
    // Compared bit for bit, so a NaN shown once is not formatted again every frame.
    if (std::memcmp(&value, &shown.value, sizeof value) == 0 && text.text == shown.text) return;
    text.text = format();
    shown.value = value;
    shown.text = text.text;
}
}  // namespace player

// The human player's fighter: movement and facing from the two sticks, crouch and jump, the two-slot
// inventory with its weapon bar, shooting and melee, reloading, health, armour, healing and death.
// Each frame and each physics step run their steps in a fixed order (see update and fixedUpdate).
class Qel_PlayerController : public eng::Component {
    ENG_COMPONENT(Qel_PlayerController)
public:
    static void describe(eng::TypeBuilder<Qel_PlayerController>& b);

    // Movement and input.
    float MaxMoveSpeed = 4.5f;
    eng::Ref<eng::Text> PlayerName;
    eng::Ref<eng::Image> FlagImage;
    eng::Ref<eng::Object> TriggerGround;
    int WatsIsGround = 0;  // layer mask
    eng::Ref<eng::Object> CanvasTransform;
    eng::Ref<eng::Image> FlagMainUI;
    eng::Ref<eng::Text> TextMainUI;
    eng::Vec2 InputMobileVectorMove;
    eng::Vec2 InputMobileVectorAttack;
    bool isMobileInput = false;
    bool isAttackMobile = false;
    eng::Ref<eng::Rigidbody2D> rBody;
    eng::Ref<eng::Component> gManager;  // the match manager
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Camera> mainCam;
    eng::Ref<eng::CapsuleCollider2D> MainCollider;
    bool isGround = false;
    bool isWalkBack = false;
    bool isSit = false;
    bool isShooting = false;
    float waitAnimShoot = 0;
    float maqX = 0;
    int numberTypeWeapon = 0;
    eng::Ref<eng::Object> CurrentWeapon;

    // Inventory.
    std::array<eng::Ref<eng::Object>, 3> Weapons;
    std::array<eng::Ref<eng::Object>, 2> WeaponsEqipid;
    std::vector<eng::Ref<eng::Object>> WeaponsCase;
    std::vector<eng::Ref<eng::Object>> PrefabWeapons;
    std::vector<eng::Ref<eng::Object>> Bags;
    eng::Ref<eng::Object> DragButton;
    eng::Ref<eng::Object> TriggerWeapon;
    int WatsIsWeapon = 0;
    int WatsIsAmmo = 0;
    std::array<eng::Picture, 3> BagSprites;
    eng::Ref<eng::Image> BagImage;
    eng::Ref<eng::Text> ArmorText;
    eng::Ref<eng::Object> UIEqipAmmoObj;
    std::vector<eng::Ref<eng::Object>> WeaponsCasesUI;  // the empty hand, then one case a weapon kind
    std::array<eng::Ref<eng::Object>, 2> UICasesWeapon;
    std::vector<eng::Picture> ammoSprite;  // one a kind's ammunition, then armour and med kit
    std::vector<eng::Ref<eng::Object>> ButtonsChangeWeapon;
    eng::Ref<eng::Object> ReloadPanel;
    int KitCount = 0;
    float Armor = 0;
    eng::Ref<eng::Object> targetWeapon;
    eng::Ref<eng::Object> targetAmmo;
    eng::Ref<Qel_WeaponManager> wManager;
    bool isWeapon = false;
    float InventoryLenghMax = 200;
    int InvectoryLengh = 0;
    int targetWeaponNumber = 0;

    // Shooting.
    eng::Ref<eng::Object> Bullet;
    eng::Ref<eng::Object> BulletShotgun;
    eng::Ref<eng::Collider> HitCollider;
    eng::Ref<eng::Collider> HitWeaponCollider;
    eng::Ref<eng::Object> ReloadButton;
    float timeHit = 0;

    // Health.
    float Health = 100;
    std::vector<eng::Ref<eng::Object>> Armors;
    eng::Ref<eng::Object> ParticleBlood;
    eng::Ref<eng::Object> ParticleExtraBlood;
    eng::Ref<eng::Animator> DamagePanel;
    eng::Ref<eng::Text> HealthText;
    eng::Ref<eng::Object> ButtonHealth;
    eng::Ref<eng::Text> KitCountText;
    eng::Ref<eng::Object> PanelHealth;
    eng::Ref<eng::Text> PanelHealthText;
    eng::Ref<eng::Object> Body;
    eng::Ref<eng::Object> PhisicsBody;
    std::vector<eng::Ref<eng::Object>> HeadSkin, BodySkin, RightHandSkin, RightHandmSkin, LeftHandSkin,
        LeftHandmSkin, RightLegSkin, RightLegmSkin, LeftLegSkin, LeftLegmSkin;
    eng::Ref<eng::Object> EyesObj;
    bool isHealth = false;
    bool isDead = false;
    float timerHealth = 0;

    // Tuning of the body (scene values).
    float JumpForce = 800;
    float BulletSpeed = 30;

    // Buttons.
    void Jump();
    void SitButton();
    void EquipObjButton();
    void ChangeWeapon(int numberChange);
    void ReloadWeapon();
    void HealthButton();
    // Raised by the attack animations at the frame the shot leaves or the blow lands.
    void ShootEffect();
    // Hits from projectiles, hit volumes and the closing zone.
    void Damage(int _damage, float dir, eng::Vec2 pos);

    // Inventory operations (public so the pilot and tests can reach them).
    void NewEquipWeapon(eng::Object* obj);
    void EquipAmmo(eng::Object* obj);
    void SpawnUIAmmo(const eng::Picture& sprite, const std::string& text);

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    // Per-frame steps, in the order update() runs them.
    void InputPlayer();
    void MuzzleFlashManager();
    void InventoryManager();
    void HeathManager();
    void UICasesManager();
    void ButtonsChangeManager();
    void AutomaticlyEqipidWeapon();
    void ReloadButtonManager();
    // Physics-step steps, in the order fixedUpdate() runs them.
    void DetectWeaponManager();
    void DetectGround();
    void DetectWeapon();
    void DragButtonManager();

    void HealthDisplays();
    void Facing();
    void Shoot(bool start);
    void Death(float dir);
    void SkinManager();
    void RefreshWeaponBar();
    void ShowHolsters();
    void ConsumeItem(eng::Object& obj);
    eng::Routine HitCorountine();

    Qel_WeaponManager* weaponOf(const eng::Object* o) const;
    // Popup icon i of ammoSprite; none past its end.
    eng::Picture icon(int i) const {
        return i >= 0 && i < static_cast<int>(ammoSprite.size()) ? ammoSprite[i] : eng::Picture{};
    }
    eng::Object* heldCopy(const std::string& kind) const;
    float facingX() const;

    player::ShownNumber shownHealth_, shownKits_, shownArmor_;
    // What each weapon bar case last showed: its magazine and reserve, and the text written then.
    struct ShownAmmo {
        bool written = false;
        int magazine = 0, reserve = 0;
        std::string text;
    };
    std::array<ShownAmmo, 2> shownAmmo_;
    player::MuzzleFlash flash_;
    player::match::HeldBoard board_;
    player::KeptComponent<Qel_WeaponManager> heldOf_;  // of the weapon in hand
    eng::PhysicsWorld* physics_ = nullptr;  // the scene's, which outlives the fighter
    eng::PhysicsWorld& physics();
};
