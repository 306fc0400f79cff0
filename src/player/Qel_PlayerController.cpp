/*
 * Runs the player's fighter. Each fixed step tests for ground and for weapons in reach; each frame
 * then turns the stick values held in the public fields into crouch, velocity, facing and shots,
 * and passes the state on to the collider and the animator. The two loops meet in shared fields:
 * isGround, written in the fixed step, decides in the frame whether the collider is solid and
 * whether a jump is allowed. Body, animator and collider are fetched in start and tested before
 * use, so a missing one skips only its own part.
 */
#include "player/Qel_PlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/FighterBody.h"
#include "player/MatchLink.h"
#include "player/Qel_WeaponManager.h"

using Self = Qel_PlayerController;

void Qel_PlayerController::describe(eng::TypeBuilder<Self>& b) {
    b.field("MaxMoveSpeed", &Self::MaxMoveSpeed)
        .field("PlayerName", &Self::PlayerName)
        .field("FlagImage", &Self::FlagImage)
        .field("TriggerGround", &Self::TriggerGround)
        .field("WatsIsGround", &Self::WatsIsGround)
        .field("CanvasTransform", &Self::CanvasTransform)
        .field("FlagMainUI", &Self::FlagMainUI)
        .field("TextMainUI", &Self::TextMainUI)
        .field("InputMobileVectorMove", &Self::InputMobileVectorMove)
        .field("InputMobileVectorAttack", &Self::InputMobileVectorAttack)
        .field("isMobileInput", &Self::isMobileInput)
        .field("isAttackMobile", &Self::isAttackMobile)
        .field("rBody", &Self::rBody)
        .field("gManager", &Self::gManager)
        .field("anim", &Self::anim)
        .field("mainCam", &Self::mainCam)
        .field("MainCollider", &Self::MainCollider)
        .field("isGround", &Self::isGround)
        .field("isWalkBack", &Self::isWalkBack)
        .field("isSit", &Self::isSit)
        .field("isShooting", &Self::isShooting)
        .field("waitAnimShoot", &Self::waitAnimShoot)
        .field("maqX", &Self::maqX)
        .field("numberTypeWeapon", &Self::numberTypeWeapon)
        .field("CurrentWeapon", &Self::CurrentWeapon)
        .field("Weapons", &Self::Weapons)
        .field("WeaponsEqipid", &Self::WeaponsEqipid)
        .field("WeaponsCase", &Self::WeaponsCase)
        .field("PrefabWeapons", &Self::PrefabWeapons)
        .field("Bags", &Self::Bags)
        .field("DragButton", &Self::DragButton)
        .field("TriggerWeapon", &Self::TriggerWeapon)
        .field("WatsIsWeapon", &Self::WatsIsWeapon)
        .field("WatsIsAmmo", &Self::WatsIsAmmo)
        .field("BagSprites", &Self::BagSprites)
        .field("BagImage", &Self::BagImage)
        .field("ArmorText", &Self::ArmorText)
        .field("UIEqipAmmoObj", &Self::UIEqipAmmoObj)
        .field("WeaponsCasesUI", &Self::WeaponsCasesUI)
        .field("UICasesWeapon", &Self::UICasesWeapon)
        .field("ammoSprite", &Self::ammoSprite)
        .field("ButtonsChangeWeapon", &Self::ButtonsChangeWeapon)
        .field("ReloadPanel", &Self::ReloadPanel)
        .field("KitCount", &Self::KitCount)
        .field("Armor", &Self::Armor)
        .field("targetWeapon", &Self::targetWeapon)
        .field("targetAmmo", &Self::targetAmmo)
        .field("wManager", &Self::wManager)
        .field("isWeapon", &Self::isWeapon)
        .field("InventoryLenghMax", &Self::InventoryLenghMax)
        .field("InvectoryLengh", &Self::InvectoryLengh)
        .field("targetWeaponNumber", &Self::targetWeaponNumber)
        .field("Bullet", &Self::Bullet)
        .field("BulletShotgun", &Self::BulletShotgun)
        .field("HitCollider", &Self::HitCollider)
        .field("HitWeaponCollider", &Self::HitWeaponCollider)
        .field("ReloadButton", &Self::ReloadButton)
        .field("timeHit", &Self::timeHit)
        .field("Health", &Self::Health)
        .field("Armors", &Self::Armors)
        .field("ParticleBlood", &Self::ParticleBlood)
        .field("ParticleExtraBlood", &Self::ParticleExtraBlood)
        .field("DamagePanel", &Self::DamagePanel)
        .field("HealthText", &Self::HealthText)
        .field("ButtonHealth", &Self::ButtonHealth)
        .field("KitCountText", &Self::KitCountText)
        .field("PanelHealth", &Self::PanelHealth)
        .field("PanelHealthText", &Self::PanelHealthText)
        .field("Body", &Self::Body)
        .field("PhisicsBody", &Self::PhisicsBody);
    // The chain starts anew here because describeSkins takes the builder as an argument and
    // returns one to go on with.
    fighter::describeSkins(b)
        .field("EyesObj", &Self::EyesObj)
        .field("isHealth", &Self::isHealth)
        .field("isDead", &Self::isDead)
        .field("timerHealth", &Self::timerHealth)
        .field("JumpForce", &Self::JumpForce)
        .field("BulletSpeed", &Self::BulletSpeed)
        .operation("Jump", &Self::Jump)
        .operation("SitButton", &Self::SitButton)
        .operation("EquipObjButton", &Self::EquipObjButton)
        .operation("ChangeWeapon", &Self::ChangeWeapon)
        .operation("ReloadWeapon", &Self::ReloadWeapon)
        .operation("HealthButton", &Self::HealthButton)
        .operation("ShootEffect", &Self::ShootEffect)
        .operation("Shot", &Self::ShootEffect);  // the rig's attack clips name their event "Shot"
}
ENG_REGISTER(Qel_PlayerController)

void Qel_PlayerController::start() {
    // These lookups replace whatever the described fields of the same names were loaded with.
    rBody = getComponent<eng::Rigidbody2D>();
    anim = getComponent<eng::Animator>();
    mainCam = eng::Camera::main(scene());
    MainCollider = getComponent<eng::CapsuleCollider2D>();

    // The same name and flag go to the tag over the head and to the corner of the screen.
    // FlagMainUI and TextMainUI are filled in awake by the HUD components, so this has to wait
    // until start; unset ones are skipped.
    const std::string nick = player::profile::nickname();
    const eng::Picture flag = player::match::flag(scene(), player::profile::nameFlag());
    if (PlayerName) PlayerName->text = nick;
    if (FlagImage) FlagImage->picture = flag;
    if (FlagMainUI) FlagMainUI->picture = flag;
    if (TextMainUI) TextMainUI->text = nick;
    if (!WeaponsCasesUI.empty()) UICasesWeapon[0] = WeaponsCasesUI[0];
    SkinManager();
}

void Qel_PlayerController::update() {
    // The early return in InputPlayer for a dead player ends only that step; the managers below
    // still run.
    InputPlayer();
    MuzzleFlashManager();
    InventoryManager();
    HeathManager();
    UICasesManager();
    ButtonsChangeManager();
    AutomaticlyEqipidWeapon();
    ReloadButtonManager();
}

void Qel_PlayerController::fixedUpdate() {
    DetectWeaponManager();
    DetectGround();
    DetectWeapon();
    DragButtonManager();
}

void Qel_PlayerController::DetectGround() {
    // Without a probe object isGround keeps its last value.
    if (!TriggerGround) return;
    isGround = physics().touchesCircle(TriggerGround->position().xy(), 0.05f, static_cast<uint32_t>(WatsIsGround));
}

void Qel_PlayerController::InputPlayer() {
    // Comes before the check for a dead player, so the health display is still refreshed after
    // death.
    HealthDisplays();
    const eng::Vec2 velocity = rBody ? rBody->velocity() : eng::Vec2{};
    maqX = std::fabs(velocity.x);

    // Walking faster than 0.5 stands the fighter up. SitButton accepts a press only below the same
    // speed, so a crouch begun on the move is not undone at once here.
    if (isSit && maqX > 0.5f) isSit = false;
    if (MainCollider) {
        // The two postures share nearly the same foot level, so crouching lowers the head and does
        // not lift the fighter off the floor: standing, -0.12 less half of 2.76 is -1.5; crouched,
        // -0.59 less half of 1.77 is about -1.48.
        eng::Vec2 offset{MainCollider->offset.x, isSit ? -0.59f : -0.12f};
        eng::Vec2 size{0.5f, isSit ? 1.77f : 2.76f};
        // Compared first, so the collider is changed only when the posture does.
        if (!(MainCollider->offset == offset)) MainCollider->setOffset(offset);
        if (!(MainCollider->size == size)) MainCollider->setSize(size);
    }
    // Velocity comes on from a speed of 2.1: walking backwards at the full 2 leaves it off,
    // forwards at 4.5 turns it on. Weapon type 0 is left out.
    if (CurrentWeapon && numberTypeWeapon != 0)
        if (auto* wm = heldOf_.of(CurrentWeapon.get())) wm->Velocity = maqX >= 2.1f;

    // isWalkBack is still the value Facing left in the frame before, as Facing runs further down;
    // the speed limit and the animator's isBack therefore follow a turn one frame later.
    MaxMoveSpeed = isWalkBack ? 2.f : 4.5f;
    // May end slightly below 0, which is why the wait is tested as greater than 0.
    if (waitAnimShoot > 0) waitAnimShoot -= eng::gameTime().deltaTime;

    if (anim) {
        anim->setFloat("speed move", maqX);
        anim->setBool("isBack", isWalkBack);
        anim->setBool("isFire", isShooting);
        anim->setInt("weapon type", numberTypeWeapon);
        anim->setBool("Wait", waitAnimShoot > 0);
        anim->setBool("isSit", isSit);
        anim->setBool("isGround", isGround);
    }

    // Solid only while standing, so the fighter jumps up through floors and lands on them from above.
    // The rule holds after the match too: a winner caught in a jump lands instead of sinking.
    if (MainCollider && MainCollider->isTrigger == isGround) MainCollider->setTrigger(!isGround);
    // Posture, collider and animator above are kept up for a dead player too; facing, steering and
    // shooting below are not.
    if (board_.isPlayerDead(scene())) {
        // Still on the spot, but gravity still brings a fighter in the air down to the floor.
        if (rBody) rBody->setVelocity({0, std::min(rBody->velocity().y, 0.f)});
        return;
    }
    Facing();
    // Facing has read the body's velocity before this line overwrites it. Only x comes from the
    // stick, half a push giving 2.25 forwards; y is kept so that jumps and falls run on.
    if (isMobileInput && rBody) rBody->setVelocity({InputMobileVectorMove.x * MaxMoveSpeed, rBody->velocity().y});
    Shoot(isAttackMobile);
}

// The attack stick chooses the facing; without it the fighter faces where it walks.
void Qel_PlayerController::Facing() {
    const float vx = rBody ? rBody->velocity().x : 0.f;
    float sx = facingX();
    // A scale of +1 faces left and -1 right. Aiming left while moving right at 2 gives sx 1 and
    // isWalkBack true, which lowers the speed limit to 2.
    if (isAttackMobile && InputMobileVectorAttack.x < 0) {
        sx = 1;
        isWalkBack = vx > 0.1f;
    } else if (isAttackMobile && InputMobileVectorAttack.x > 0) {
        sx = -1;
        isWalkBack = vx < -0.1f;
    } else {
        // Speeds within 0.1 of zero change nothing, so a fighter who stops keeps facing the way he
        // last walked.
        if (vx > 0.1f) sx = -1;
        else if (vx < -0.1f) sx = 1;
        isWalkBack = false;
    }
    eng::Vec3 s = object().localScale();
    // Turning mirrors the whole object through x, so its children flip with it; y is set back to 1
    // and z is kept.
    object().setLocalScale({sx, 1, s.z});
}

// Gives only the sign, whatever the size of the scale; a scale of 0 counts as -1.
float Qel_PlayerController::facingX() const { return object().localScale().x > 0 ? 1.f : -1.f; }

void Qel_PlayerController::Jump() {
    if (!isGround) return;
    if (rBody) rBody->addForce({0, JumpForce});
    if (CurrentWeapon)
        if (auto* wm = weaponOf(CurrentWeapon.get()); wm && wm->isReload) {
            // A jump breaks off a reload under way. The flag is cleared first, so EndReload runs
            // with isReload already false.
            wm->isReload = false;
            wm->EndReload();
        }
}

void Qel_PlayerController::SitButton() {
    if (maqX < 0.5f) isSit = !isSit;
}

eng::PhysicsWorld& Qel_PlayerController::physics() {
    // Fetched on first use and then kept for good, so the scene's physics world must live as long
    // as this component.
    if (!physics_) physics_ = &scene().system<eng::PhysicsWorld>();
    return *physics_;
}

Qel_WeaponManager* Qel_PlayerController::weaponOf(const eng::Object* o) const {
    // Null in gives null out, and so does an object without a weapon component; callers test the
    // result.
    return o ? o->getComponent<Qel_WeaponManager>() : nullptr;
}

eng::Object* Qel_PlayerController::heldCopy(const std::string& kind) const {
    // Matches the object's exact name and skips empty slots; of two copies of a kind the one in
    // the earlier slot is returned. The pointer is borrowed from the slot, and null means none is
    // carried.
    for (auto& w : WeaponsCase)
        if (w && w->name() == kind) return w.get();
    return nullptr;
}
