// The bot's description, its registration, its set-up before the first frame (weapon, nickname, flag,
// skin) and the fixed order of its frame loop.
#include "bots/Qel_EnemyController.h"

#include <fmt/format.h>

#include "bots/BotRules.h"
#include "match/FighterNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "player/FighterBody.h"
#include "player/MatchLink.h"
#include "match/Qel_GameManager.h"
#include "player/Qel_WeaponManager.h"
#include "player/WeaponKinds.h"
#include "tutorial/TutorialGate.h"

using Self = Qel_EnemyController;

namespace {
eng::Random& rng() { return eng::engine().random(); }
// Touches the object only when its state differs from the wanted one. An empty reference is passed
// over, so callers need no check of their own.
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

// The strings are the names under which fields and operations are known outside the code, so
// renaming a member must leave its string as it is.
void Qel_EnemyController::describe(eng::TypeBuilder<Self>& b) {
    b.field("Health", &Self::Health)
        .field("Armor", &Self::Armor)
        .field("MaxMoveSpeed", &Self::MaxMoveSpeed)
        .field("typeWeapon", &Self::typeWeapon)
        .field("typeWeaponEnemy", &Self::typeWeaponEnemy)
        .field("Target", &Self::Target)
        .field("Body", &Self::Body)
        .field("PhisicsBody", &Self::PhisicsBody)
        .field("ArmorsObj", &Self::ArmorsObj)
        .field("ParticleBlood", &Self::ParticleBlood)
        .field("ParticleExtraBlood", &Self::ParticleExtraBlood)
        .field("CurrentWeapon", &Self::CurrentWeapon)
        .field("HitCollider", &Self::HitCollider)
        .field("HitWeaponCollider", &Self::HitWeaponCollider)
        .field("Bullet", &Self::Bullet)
        .field("BulletShotgun", &Self::BulletShotgun)
        .field("CanvasTransform", &Self::CanvasTransform)
        .field("PlayerName", &Self::PlayerName)
        .field("FlagImage", &Self::FlagImage)
        .field("AllWeapons", &Self::AllWeapons)
        .field("PrefabWeapons", &Self::PrefabWeapons)
        .field("Weapons", &Self::Weapons)
        .field("BagHandle", &Self::BagHandle)
        .field("BagPistol", &Self::BagPistol)
        .field("BagMashinegun", &Self::BagMashinegun)
        .field("TriggerWeapon", &Self::TriggerWeapon)
        .field("WatsIsWeapon", &Self::WatsIsWeapon);
    fighter::describeSkins(b)
        .field("EyesObj", &Self::EyesObj)
        .field("PlayerObj", &Self::PlayerObj)
        .field("anim", &Self::anim)
        .field("rBody", &Self::rBody)
        .field("gManager", &Self::gManager)
        .field("TargetEnemy", &Self::TargetEnemy)
        .field("TargetWeapon", &Self::TargetWeapon)
        .field("MainCollider", &Self::MainCollider)
        .field("timeHit", &Self::timeHit)
        .field("waitAnimShoot", &Self::waitAnimShoot)
        .field("velocityMagnitude", &Self::velocityMagnitude)
        .field("randomShootDelay", &Self::randomShootDelay)
        .field("isWalkBack", &Self::isWalkBack)
        .field("isAttack", &Self::isAttack)
        .field("isWeapon", &Self::isWeapon)
        .field("isSit", &Self::isSit)
        .field("isDeath", &Self::isDeath)
        .field("OnlySit", &Self::OnlySit)
        .field("typeMoved", &Self::typeMoved)
        .field("randomWeapon", &Self::randomWeapon)
        .field("numberSkin", &Self::numberSkin)
        .field("allNames", &Self::allNames)
        .field("BulletSpeed", &Self::BulletSpeed)
        .field("JumpForce", &Self::JumpForce)
        .field("MaxAimAngle", &Self::MaxAimAngle)
        .field("StuckSeconds", &Self::StuckSeconds)
        .field("TriggerGround", &Self::TriggerGround)
        .field("WatsIsGround", &Self::WatsIsGround)
        .field("isGround", &Self::isGround)
        .operation("ChangeWeapon", &Self::ChangeWeapon)
        .operation("ShootEffect", &Self::ShootEffect)
        .operation("Shot", &Self::ShootEffect);  // the rig's attack clips name their event "Shot"
}
ENG_REGISTER(Qel_EnemyController)

Qel_EnemyController::Qel_EnemyController()
    : allNames(kFighterNicknames) {}

// ---- Registration and set-up ----

void Qel_EnemyController::awake() {
    // Joining the match's list is what lets other bots choose this one as an enemy. The kept
    // positions are invalidated because the list has just grown; Death does the same after taking
    // the entry out. Without a manager the bot still runs, since the later methods test gManager
    // before using it.
    gManager = scene().findComponent<Qel_GameManager>();
    if (!gManager) return;
    gManager->AllBots.push_back(eng::Ref<eng::Object>(&object()));
    gManager->botPositions.invalidate();
}

// The order matters at the draw: randomWeapon has to be rolled before SetUpWeapon, which passes it
// on to the starting-arms rule. The upper bound of the roll is exclusive, so it gives 0, 1 or 2.
void Qel_EnemyController::start() {
    anim = getComponent<eng::Animator>();
    rBody = getComponent<eng::Rigidbody2D>();
    MainCollider = getComponent<eng::CapsuleCollider2D>();
    PlayerObj = scene().findWithTag("Player");
    randomWeapon = rng().range(0, 3);
    SetUpWeapon();
    NameAndFlag();
    SkinManager();
}

// Outside a finished tutorial and a guided match no weapon is given, and in a guided match only
// the two named steps give one. In the remaining cases the bot keeps bare fists.
void Qel_EnemyController::SetUpWeapon() {
    if (tutorial::finished()) {
        StartingWeapon();
    } else if (tutorial::guidedMatch()) {
        Qel_TutorialManager* box = player::tutorial::box(scene());
        // The arguments are slot, index in AllWeapons and class. The shotgun is entry 2 but gets
        // class 1, so the decisions, the trigger and the animator treat its bearer as a pistol
        // holder.
        if (tutorial::at(box, tutorial::PistolBot)) TakeWeapon(1, 1, 1);
        else if (tutorial::at(box, tutorial::ShotgunBot)) TakeWeapon(1, 2, 1);  // carried in the pistol slot
    }
}

// Without a manager the match time counts as 0, so the bot is armed as at the very start.
void Qel_EnemyController::StartingWeapon() {
    const float t = gManager ? gManager->SessionTime : 0.f;
    switch (bots::rules::startingArms(t, randomWeapon)) {
        case bots::rules::StartArms::Bat: TakeWeapon(0, 0, 0); break;
        case bots::rules::StartArms::Pistol: TakeWeapon(1, 1, 1); break;
        case bots::rules::StartArms::LongGun: {
            // One of the long guns, each as likely.
            const std::vector<int>& longGuns = LongGunKinds();
            // A kind index is used directly as an index into AllWeapons, so the kind table and the
            // bot's own weapon list must keep the same order.
            if (!longGuns.empty()) TakeWeapon(2, longGuns[rng().range(0, static_cast<int>(longGuns.size()))], 2);
            // Rolls 0, 1 and 2 out of 0 to 9 give armour, three long-gun bots in ten, with 10 to
            // 49 points. The other starting arms leave Armor untouched.
            Armor = rng().range(0, 10) <= 2 ? static_cast<float>(rng().range(10, 50)) : 0.f;
            // Comes after the roll because it overrides it: from wave 6 on, a bot starting with a
            // long gun has full armour whatever was drawn.
            if (gManager && gManager->CountWave > 5) Armor = 100;
            break;
        }
        case bots::rules::StartArms::Fists: break;
    }
}

// The long guns' kind indexes, in kind order.
const std::vector<int>& Qel_EnemyController::LongGunKinds() {
    // Built on the first call and then shared by all bots, so a kind added to the table later
    // would not appear here.
    static const std::vector<int> kinds = [] {
        std::vector<int> out;
        const auto& all = player::weaponKinds();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].weaponClass == 2) out.push_back(static_cast<int>(i));
        return out;
    }();
    return kinds;
}

// Slot `slot` receives entry `index` of the bot's own weapons, which is shown and taken in hand.
void Qel_EnemyController::TakeWeapon(int slot, int index, int cls) {
    // An index past the end or an empty entry leaves the bot exactly as it was, class included. A
    // negative index is not tested, so callers must not pass one.
    if (index >= static_cast<int>(AllWeapons.size()) || !AllWeapons[index]) return;
    eng::Object* w = AllWeapons[index].get();
    Weapons[slot] = w;
    show(Weapons[slot], true);
    CurrentWeapon = w->getComponent<Qel_WeaponManager>();
    // ChangeWeapon looks at the slot of the class being left. With typeWeapon still at its default
    // 0 and no bat in slot 0, a bot armed with a gun at set-up therefore hangs nothing on its
    // bags.
    ChangeWeapon(cls);
}

void Qel_EnemyController::NameAndFlag() {
    const std::string& stem = allNames[rng().range(0, static_cast<int>(allNames.size()))];
    // Gives 0 to 998, padded to three digits: 7 turns into "007" behind the nickname.
    const int number = rng().range(0, 999);
    if (PlayerName) PlayerName->text = fmt::format("{}{:03d}", stem, number);
    // With no manager, no flags or no image, the picture set in the template stays.
    if (gManager && !gManager->AllFlags.empty() && FlagImage)
        FlagImage->picture = gManager->AllFlags[rng().range(0, static_cast<int>(gManager->AllFlags.size()))];
}

void Qel_EnemyController::SkinManager() {
    // The roll covers 0 to 199, the range skinForRoll expects. A result of -1 is handed on to
    // wearSkin like a skin number.
    numberSkin = bots::rules::skinForRoll(rng().range(0, 200));
    fighter::wearSkin(fighter::skinParts(*this), numberSkin, EyesObj);
}

// ---- Frame loop ----

void Qel_EnemyController::update() {
    // Cleared first so that a frame in which nothing calls setVelocityX ends with a wanted speed
    // of 0 instead of last frame's value.
    wantVx_ = 0;
    // Must precede the managers: distanceTo and the target searches measure from this point, not
    // from the live position.
    here_ = object().position().xy();
    // Decisions use the target left by the previous frame, and the three target methods then
    // choose the one for the next. AttackManager needs isAttack from Ai_Manager, so it follows.
    // AnimatorManager runs before MovementManager and so shows the speed measured one frame
    // earlier, while a crouch begun in AttackManager shows at once.
    Ai_Manager();
    TargetEnemyManager();
    TargetWeaponManager();
    TargetManager();
    MuzzleFlashManager();
    AttackManager();
    AnimatorManager();
    MovementManager();
    RemoveTarget();
    LabelManager();
    ColliderShape();
    ClimbManager();
}

void Qel_EnemyController::fixedUpdate() {
    // Fetched on the first physics step and kept. DetectWeaponManager uses the pointer without a
    // test, so this has to stay ahead of it.
    if (!physics_) physics_ = &scene().system<eng::PhysicsWorld>();
    DetectWeaponManager();
    DetectGround();
}

// The nickname reads the right way round whichever way the body faces; armour shows while it holds.
void Qel_EnemyController::LabelManager() {
    if (CanvasTransform) {
        eng::Vec3 s = CanvasTransform->localScale();
        // The label is mirrored together with the body to cancel the body's own mirroring: at body
        // scale -1 it takes -0.05, and -1 times -0.05 is again 0.05.
        eng::Vec3 want{facingX() > 0 ? 0.05f : -0.05f, 0.05f, s.z};
        if (!(s.x == want.x && s.y == want.y)) CanvasTransform->setLocalScale(want);
    }
    // The pieces are shown and hidden here only, so they are looked at again only when that changes.
    const int armored = Armor > 0 ? 1 : 0;
    // armorShown_ starts at -1, which equals neither state, so the first frame always sets the
    // pieces. After that only a crossing between zero and positive armour gets past this line.
    if (armored == armorShown_) return;
    for (auto& piece : ArmorsObj) show(piece, armored == 1);
    armorShown_ = armored;
}

void Qel_EnemyController::ColliderShape() {
    if (!MainCollider) return;
    // Offset and size change together so that the feet stay near the same height. Standing, the
    // capsule spans -0.12 ± 1.38, from -1.50 to 1.26; crouching, -0.59 ± 0.885, from -1.475 to
    // 0.295. The top drops by almost a unit while the bottom hardly moves.
    eng::Vec2 offset{0, isSit ? -0.59f : -0.12f};
    eng::Vec2 size{0.5f, isSit ? 1.77f : 2.76f};
    if (!(MainCollider->offset == offset)) MainCollider->setOffset(offset);
    if (!(MainCollider->size == size)) MainCollider->setSize(size);
}

// ---- Small helpers ----

float Qel_EnemyController::distanceTo(const eng::Object* o) const {
    // A missing object counts as distance 0, that is, as very near. Callers that compare distances
    // have to rule out null first, as TargetEnemyManager does for the player.
    if (!o) return 0;
    return eng::Vec2::distance(o->position().xy(), here_);
}

void Qel_EnemyController::setVelocityX(float vx) {
    // The wish is recorded even without a rigid body. The vertical speed is passed through so that
    // running does not cancel a fall or a jump.
    wantVx_ = vx;
    if (rBody) rBody->setVelocity({vx, rBody->velocity().y});
}

// A scale of 1 faces left and -1 faces right, as the callers' comparisons with the target's x
// show. The y scale is forced to 1 and z is kept.
void Qel_EnemyController::face(float sx) {
    eng::Vec3 s = object().localScale();
    if (s.x != sx || s.y != 1) object().setLocalScale({sx, 1, s.z});
}

bool Qel_EnemyController::inBots(const eng::Object* o) const {
    // Without a manager no bot counts as listed, so RemoveTarget lets go of a bot target.
    if (!gManager) return false;
    gManager->botPositions.take(gManager->AllBots);
    return gManager->botPositions.listed(o);
}
