#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collider.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "player/MuzzleFlash.h"
#include "player/FighterDamage.h"
#include "player/KeptComponent.h"

class Qel_GameManager;
class Qel_PlayerController;
class Qel_WeaponManager;

// A computer-controlled fighter. It registers with the match when created, dresses and arms itself
// before its first frame, then every frame picks an enemy (the player or a nearby bot) and maybe a
// weapon on the ground, runs, faces, crouches, shoots or strikes; hits lower its armour and health,
// and at zero it falls as a ragdoll, drops its weapons and counts out of the match.
class Qel_EnemyController : public eng::Component, public BotDamageReceiver {
    ENG_COMPONENT(Qel_EnemyController)
public:
    static void describe(eng::TypeBuilder<Qel_EnemyController>& b);

    float Health = 100;
    float Armor = 0;
    float MaxMoveSpeed = 4;
    int typeWeapon = 0;       // class in hand: 0 melee, 1 pistol, 2 long gun
    int typeWeaponEnemy = 0;  // class of the enemy target
    eng::Ref<eng::Object> Target;
    eng::Ref<eng::Object> Body;
    eng::Ref<eng::Object> PhisicsBody;
    std::vector<eng::Ref<eng::Object>> ArmorsObj;
    eng::Ref<eng::Object> ParticleBlood;
    eng::Ref<eng::Object> ParticleExtraBlood;
    eng::Ref<Qel_WeaponManager> CurrentWeapon;
    eng::Ref<eng::Collider> HitCollider;
    eng::Ref<eng::Collider> HitWeaponCollider;
    eng::Ref<eng::Object> Bullet;
    eng::Ref<eng::Object> BulletShotgun;
    eng::Ref<eng::Object> CanvasTransform;
    eng::Ref<eng::Text> PlayerName;
    eng::Ref<eng::Image> FlagImage;
    std::vector<eng::Ref<eng::Object>> AllWeapons;     // own held copies: bat, pistol, shotgun, two long guns
    std::vector<eng::Ref<eng::Object>> PrefabWeapons;  // lying-item templates, matched by name
    std::array<eng::Ref<eng::Object>, 3> Weapons;      // owned per class slot
    eng::Ref<eng::Object> BagHandle;
    eng::Ref<eng::Object> BagPistol;
    eng::Ref<eng::Object> BagMashinegun;
    eng::Ref<eng::Object> TriggerWeapon;
    int WatsIsWeapon = 0;  // layer mask of lying weapon items
    std::vector<eng::Ref<eng::Object>> HeadSkin, BodySkin, RightHandSkin, RightHandmSkin, LeftHandSkin,
        LeftHandmSkin, RightLegSkin, RightLegmSkin, LeftLegSkin, LeftLegmSkin;
    eng::Ref<eng::Object> EyesObj;
    eng::Ref<eng::Object> PlayerObj;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Rigidbody2D> rBody;
    eng::Ref<Qel_GameManager> gManager;
    eng::Ref<eng::Object> TargetEnemy;
    eng::Ref<eng::Object> TargetWeapon;
    eng::Ref<eng::CapsuleCollider2D> MainCollider;
    float timeHit = 0;
    float waitAnimShoot = 0;
    float velocityMagnitude = 0;
    float randomShootDelay = 0;
    bool isWalkBack = false;
    bool isAttack = false;
    bool isWeapon = false;
    bool isSit = false;
    bool isDeath = false;
    bool OnlySit = true;
    int typeMoved = 0;     // attack-start reaction: 0 none, 1 crouch
    int randomWeapon = 0;  // 0..2; 2 gives an early bot a bat
    int numberSkin = -1;
    std::array<std::string, 50> allNames;

    // Tuning of the body (template values).
    float BulletSpeed = 30;
    float JumpForce = 800;       // the same push as the player's jump
    float MaxAimAngle = 35;      // degrees a shot may be turned up or down towards the enemy
    float StuckSeconds = 0.25f;  // running against something this long makes the bot jump
    eng::Ref<eng::Object> TriggerGround;  // foot point of the ground probe
    int WatsIsGround = 0;                 // layer mask of the ground
    bool isGround = false;

    Qel_EnemyController();

    void ChangeWeapon(int number);
    void Damage(int damage, float dir, eng::Vec2 pos, bool isPlayer) override;
    // Raised by the attack animations at the frame the shot leaves or the blow lands.
    void ShootEffect();
    // Takes a lying weapon item into the matching slot (public for the tests).
    void EquipObj(eng::Object* item);

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    // Set-up.
    void SetUpWeapon();
    void StartingWeapon();
    void TakeWeapon(int slot, int index, int cls);
    static const std::vector<int>& LongGunKinds();
    void NameAndFlag();
    void SkinManager();

    // Frame loop, in the order update() runs it.
    void Ai_Manager();
    void TargetEnemyManager();
    void TargetWeaponManager();
    void TargetManager();
    void MuzzleFlashManager();
    void AttackManager();
    void AnimatorManager();
    void MovementManager();
    void RemoveTarget();
    void LabelManager();
    void ColliderShape();
    void ClimbManager();

    // Actions.
    void Approach();
    void RunBack();
    void SitAndJump(int type);
    void Shoot(bool start);
    void DetectWeaponManager();
    void DetectGround();
    void Jump();
    eng::Routine HitCorountine();

    // Death.
    void Death(float dir);
    void LootGenerate();
    void MissionChecker();

    // From where the bot stands this frame (taken at the start of update; nothing in the frame's own
    // work moves it).
    float distanceTo(const eng::Object* o) const;
    float facingX() const { return object().localScale().x; }
    void setVelocityX(float vx);
    void face(float sx);
    bool inBots(const eng::Object* o) const;
    int enemyClass();

    bool listedWeapon(const eng::Ref<eng::Object>& item) const;

    eng::Vec2 here_;       // where the bot stands this frame
    int armorShown_ = -1;  // whether the armour pieces were last shown (1) or hidden (0); -1 not yet
    player::KeptComponent<Qel_PlayerController> playerOf_;
    player::KeptComponent<Qel_EnemyController> botOf_;
    player::KeptComponent<Qel_WeaponManager> itemOf_;
    player::MuzzleFlash flash_;
    eng::PhysicsWorld* physics_ = nullptr;  // the scene's, which outlives the bot
    float wantVx_ = 0;     // horizontal speed asked for this frame
    float lastX_ = 0;      // where the bot stood a frame ago
    float stuckTime_ = 0;  // seconds spent running without getting anywhere
    float jumpPause_ = 0;  // seconds before the next take-off
};
