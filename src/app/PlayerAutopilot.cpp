#include "app/PlayerAutopilot.h"

#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"

#include <algorithm>
#include <cmath>

#include "bots/Qel_EnemyController.h"
#include "match/Qel_GameManager.h"
#include "match/Qel_TravelTrigger.h"
#include "navigation/Qel_PathManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "player/MatchLink.h"
#include "player/PlayerHudLink.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_VirtualJoystick.h"
#include "player/Qel_WeaponManager.h"
#include "player/PlayerRules.h"
#include "player/WeaponKinds.h"

namespace {
constexpr const char* kHouse = "house";
constexpr const char* kDoorTag = "Travel house trigger";
constexpr float kSameFloor = 1.2f;   // height difference still counted as one floor
constexpr float kArrived = 0.4f;     // close enough to an item or a door
constexpr float kMeleeReach = 0.6f;  // fists and bat: walk up this close
constexpr float kHealSafe = 14;      // nobody nearer than this while healing
constexpr float kGiveUp = 10;        // seconds after which an item not taken is left alone
constexpr float kCrowd = 8;          // enemies this close count towards being outnumbered
constexpr float kThreatNear = 4;     // an unarmed enemy this close is a threat
constexpr float kFreshArrival = 15;  // seconds after arriving in which the way back is no escape

bool isPickup(const std::string& name) {
    if (name == "Armor" || name == "Kit") return true;
    for (const auto& k : player::weaponKinds())
        if (!k.ammo.empty() && k.ammo == name) return true;
    return false;
}

// Pick-ups lying under a place, hidden ones too: the guided match shows some later, and they are
// taken only once they show.
void collectPickups(eng::Object& o, std::vector<eng::Ref<eng::Object>>& out) {
    if (isPickup(o.name())) {
        out.emplace_back(&o);
        return;
    }
    if (o.tag() == "Enemy") return;  // a bot's own things are not lying around
    for (auto& c : o.children()) collectPickups(*c, out);
}

int sign(float v) { return v < 0 ? -1 : 1; }

// A bot of the match that is in play and still fighting.
bool livingEnemy(const eng::Ref<eng::Object>& b) {
    if (!b || !b->activeInScene()) return false;
    auto* bot = b->getComponent<Qel_EnemyController>();
    return bot && !bot->isDeath;
}
}  // namespace

void PlayerAutopilot::describe(eng::TypeBuilder<PlayerAutopilot>& b) {
    b.field("SightRange", &PlayerAutopilot::SightRange)
        .field("KeepDistance", &PlayerAutopilot::KeepDistance)
        .field("CloseIn", &PlayerAutopilot::CloseIn)
        .field("HealBelow", &PlayerAutopilot::HealBelow)
        .field("FleeBelow", &PlayerAutopilot::FleeBelow)
        .field("StayAtMost", &PlayerAutopilot::StayAtMost)
        .field("ItemReach", &PlayerAutopilot::ItemReach)
        .field("ReadFor", &PlayerAutopilot::ReadFor)
        .field("Outnumbered", &PlayerAutopilot::Outnumbered)
        .field("GiveUpFight", &PlayerAutopilot::GiveUpFight)
        .field("AreasVisited", &PlayerAutopilot::AreasVisited)
        .field("HousesEntered", &PlayerAutopilot::HousesEntered)
        .field("BotsMet", &PlayerAutopilot::BotsMet)
        .field("Heals", &PlayerAutopilot::Heals)
        .field("Escapes", &PlayerAutopilot::Escapes);
}
ENG_REGISTER(PlayerAutopilot)

void PlayerAutopilot::awake() { scene().system<player::FighterInputSystem>().add(*this, *this); }

void PlayerAutopilot::start() {
    pc_ = getComponent<Qel_PlayerController>();
    hud_ = scene().findComponent<PlayerHudLink>();
    gm_ = scene().findComponent<Qel_GameManager>();
    paths_ = gm_ ? dynamic_cast<Qel_PathManager*>(gm_->pManager.get()) : nullptr;
    moveStick_ = player::findStick(scene(), false);
    attackStick_ = player::findStick(scene(), true);
    box_ = scene().findComponent<Qel_TutorialManager>();
}

bool PlayerAutopilot::FollowTutorial() {
    Qel_TutorialManager* box = box_.get();
    if (!box || !tutorial::guidedMatch()) return false;
    if (box->TutorialObj && box->TutorialObj->activeInScene()) {
        readTime_ += eng::engine().time().unscaledDeltaTime;
        if (readTime_ >= ReadFor) {
            readTime_ = 0;
            Press(box->TutorialObj->findChild("Close"));
        }
        return true;
    }
    readTime_ = 0;
    // Whatever the script offers is taken: the house, the way on.
    for (auto* b : {gm_->TravelButtonHouse.get(), gm_->TravelButton.get()})
        if (b && b->activeInScene()) Press(b);
    const bool healShown = pc_->ButtonHealth && pc_->ButtonHealth->activeInScene();
    if (eng::Object* hint = healShown ? pc_->ButtonHealth->child(0) : nullptr; hint && hint->activeInScene())
        healAsked_ = true;
    if (!healShown) healAsked_ = false;
    // The way on is the navigator's route, as in any match (the guidance arrows show the same route).
    return false;
}

bool PlayerAutopilot::Remembered::contains(const eng::Object* o) const {
    return std::any_of(refs_.begin(), refs_.end(), [o](const eng::Ref<eng::Object>& r) { return r.get() == o; });
}

bool PlayerAutopilot::Remembered::insert(const eng::Object* o) {
    if (!o || contains(o)) return false;
    refs_.emplace_back(const_cast<eng::Object*>(o));  // the reference only watches the object's life
    return true;
}

void PlayerAutopilot::poll() {
    if (!pc_ || !pc_->isActiveAndEnabled() || !gm_) return;
    if (gm_->isPlayerDead) {
        Stop();
        Hands(false, 0);
        return;
    }
    const float dt = eng::gameTime().deltaTime;
    if (FollowTutorial()) {
        Stop();
        Hands(false, 0);
        return;
    }
    if (healAsked_) {
        Stop();
        stillTime_ = pc_->maqX < 0.01f ? stillTime_ + dt : 0;
        if (!pc_->isHealth && stillTime_ > 0.3f) Press(pc_->ButtonHealth.get());
        return;
    }
    if (jumpPause_ > 0) jumpPause_ -= dt;
    if (gm_->currentNameLevel != place_ && !gm_->isTravel) Arrive();
    placeTime_ += dt;
    if (gm_->isTravel) return;  // the fade is running; nothing to do until the new place shows

    if (pc_->KitCount < lastKits_) ++Heals;  // a kit is used up only by a finished heal
    lastKits_ = pc_->KitCount;

    float dx = 0, dy = 0;
    eng::Object* enemy = NearestEnemy(dx, dy);
    const bool inSight = enemy && std::fabs(dx) < SightRange && std::fabs(dy) < 3.5f;
    if (inSight && botsSeen_.insert(enemy)) ++BotsMet;

    // A heal runs until the controller finishes it; its timer reaches zero a frame before that.
    const bool healing = pc_->isHealth;
    // Hit lately means someone is shooting from out of sight: no time to stand and heal.
    if (pc_->Health < lastHealth_) hitAgo_ = 0;
    hitAgo_ += dt;
    lastHealth_ = pc_->Health;
    const bool safe = (!enemy || std::fabs(dx) > kHealSafe || std::fabs(dy) > 3.5f) && hitAgo_ > 3;
    const bool canHeal = pc_->ButtonHealth && pc_->ButtonHealth->activeInScene();
    KeepHandsReady(safe);

    // Closing or closed: nothing else matters but the way out.
    const bool leaving = PlaceClosing();
    // Bare-handed against a gun, the first thing is a weapon of its own, unless the enemy is at arm's length.
    auto* wm = pc_->wManager.get();
    const bool armed = pc_->CurrentWeapon && pc_->numberTypeWeapon != 0 && wm && (wm->AmmoCaseCount > 0 || wm->AmmoCount > 0);
    eng::Object* weapon = armed ? nullptr : NearestItem(true);
    if (weapon && inSight && std::fabs(dx) < 1.5f) weapon = nullptr;

    // Running for an exit: keep going until through it, or until nobody is after it any more.
    if (escape_ && (safe || !escape_->activeInScene())) escape_ = nullptr;
    if (!escape_ && inSight && !leaving && ShouldRun(*enemy, dx, dy, armed)) escape_ = EscapeExit(-sign(dx));
    if (escape_ && !leaving) {
        Hands(false, 0);
        GoThrough(*escape_);
        Unstick(dt);
        return;
    }

    const bool fightable = inSight && !leftAlone_.contains(enemy);
    WatchProgress(fightable ? enemy : nullptr, dt);
    if (fightable && !leaving && !weapon) {
        Fight(dx, dy);
        Unstick(dt);
        return;
    }
    Hands(inSight && std::fabs(dx) < 1.5f && std::fabs(dy) < kSameFloor, sign(dx));
    if (!leaving && !weapon && (healing || (safe && canHeal && pc_->Health < HealBelow && pc_->KitCount > 0))) {
        Stop();
        if (!healing && pc_->maqX < 0.05f) Press(pc_->ButtonHealth.get());
        return;
    }

    const float me = object().position().x;
    eng::Object* goal = weapon;
    if (!goal && !leaving && placeTime_ < StayAtMost) {
        goal = NearestItem(false);
        if (!goal && door_ && !housesDone_.contains(door_.get())) goal = door_.get();
    }
    // An item it cannot take (out of reach, or no room in the bag) is given up after a while.
    if (goal != goal_.get()) {
        goal_ = goal;
        goalTime_ = 0;
    }
    goalTime_ += dt;
    if (goal && goalTime_ > kGiveUp) {
        ignored_.insert(goal);
        goal = nullptr;
    }
    if (goal) {
        const float gx = goal->position().x;
        if (goal == door_.get() && std::fabs(gx - me) < kArrived * 2) {
            Stop();
            if (gm_->TravelButtonHouse && gm_->TravelButtonHouse->activeInScene()) {
                housesDone_.insert(door_.get());
                ++HousesEntered;
                Press(gm_->TravelButtonHouse.get());
            }
        } else if (std::fabs(gx - me) < kArrived) {
            Stop();
            Press(pc_->DragButton.get());
        } else {
            Walk(sign(gx - me));
            if (goal->position().y - object().position().y > 0 && std::fabs(gx - me) < 2.5f) JumpNow();
        }
        Unstick(dt);
        return;
    }

    // On to the next place along the navigator's route.
    eng::Object* exit = RouteExit();
    if (!exit) {
        Walk(walkDir_);
        Unstick(dt);
        return;
    }
    GoThrough(*exit);
    Unstick(dt);
}

// A new place: note it, take stock of what lies in it once, and find its house door.
void PlayerAutopilot::Arrive() {
    const bool wasHouse = place_ == kHouse;
    if (escape_) ++Escapes;  // got away through the exit it ran for
    if (!wasHouse && gm_->currentNameLevel == kHouse) outside_ = place_;
    cameFrom_ = place_;
    place_ = gm_->currentNameLevel;
    placeObj_ = gm_->currentLevels;
    placeTime_ = 0;
    pickups_.clear();
    ignored_.clear();
    leftAlone_.clear();
    escape_ = nullptr;
    watched_ = nullptr;
    door_ = nullptr;
    if (place_ != kHouse && std::find(AreasVisited.begin(), AreasVisited.end(), place_) == AreasVisited.end())
        AreasVisited.push_back(place_);
    if (!placeObj_) return;
    collectPickups(*placeObj_, pickups_);
    for (auto& c : placeObj_->children())
        if (c->tag() == kDoorTag) door_ = c.get();
    // Back out of a house, the house is done: do not walk straight back in.
    if (wasHouse && door_) housesDone_.insert(door_.get());
}

eng::Object* PlayerAutopilot::NearestEnemy(float& dx, float& dy) const {
    eng::Object* best = nullptr;
    float bestDist = 1e9f;
    const eng::Vec3 me = object().position();
    for (auto& b : gm_->AllBots) {
        if (!livingEnemy(b)) continue;
        const float ddx = b->position().x - me.x, ddy = b->position().y - me.y;
        const float d = std::fabs(ddx) + 2 * std::fabs(ddy);  // one floor counts more than a step aside
        if (d < bestDist) {
            bestDist = d;
            best = b.get();
            dx = ddx;
            dy = ddy;
        }
    }
    return best;
}

bool PlayerAutopilot::Wanted(const eng::Object& item) const {
    if (isPickup(item.name())) return true;
    const bool freeSlot = !pc_->WeaponsEqipid[0] || !pc_->WeaponsEqipid[1];
    if (freeSlot) return true;
    // A kind already carried brings its ammunition along; a bat is no upgrade over two guns.
    for (auto& s : pc_->WeaponsEqipid)
        if (s && s->name() == item.name() && !player::isMelee(item.name())) return true;
    return false;
}

eng::Object* PlayerAutopilot::NearestItem(bool weaponsOnly) const {
    const eng::Vec3 me = object().position();
    eng::Object* best = nullptr;
    float bestDist = ItemReach;
    auto consider = [&](eng::Object* o) {
        if (!o || !o->activeInScene() || ignored_.contains(o) || !Wanted(*o)) return;
        const float d = std::fabs(o->position().x - me.x);
        // Items above the floor a jump reaches (terraces) are fine; ledges are left alone.
        if (o->position().y - (me.y - 1.5f) > 2.2f) return;
        if (d < bestDist) {
            bestDist = d;
            best = o;
        }
    };
    if (!weaponsOnly)
        for (auto& p : pickups_) consider(p.get());
    if (auto* items = player::match::allWeapons(const_cast<PlayerAutopilot*>(this)->scene()))
        for (auto& w : *items)
            if (w && placeObj_ && w->activeInScene()) consider(w.get());
    return best;
}

// The area is closed or announced to close: time to go.
bool PlayerAutopilot::PlaceClosing() const {
    if (place_ == kHouse) return false;  // a house is never closed; the pilot leaves it when done
    if (gm_->isFatic) return true;
    if (!gm_->isClosed) return false;
    for (auto& box : gm_->objNextClosedZone)
        if (box && box->name() == place_) return true;
    return false;
}

// The exit that leads on along the route: out of a house through its way back; outdoors to the next
// box of the navigator's route, setting a fresh target when there is none.
eng::Object* PlayerAutopilot::RouteExit() {
    if (!placeObj_) return nullptr;
    if (place_ == kHouse) {
        // The way back out; a house whose way out leads on to another area has only that one.
        if (eng::Object* back = placeObj_->findChild(outside_)) return back;
        for (auto& child : placeObj_->children())
            if (child->getComponent<Qel_TravelTrigger>()) return child.get();
        return nullptr;
    }
    if (!paths_) return nullptr;
    auto closed = [&](const std::string& name) {
        return std::find(gm_->nameClosedZone.begin(), gm_->nameClosedZone.end(), name) != gm_->nameClosedZone.end();
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto& route = paths_->CurBox;
        for (size_t i = 0; i + 1 < route.size(); ++i)
            if (route[i] && route[i]->name() == place_ && route[i + 1] && !closed(route[i + 1]->name()))
                if (eng::Object* exit = placeObj_->findChild(route[i + 1]->name())) return exit;
        if (attempt == 0) PickTarget();
    }
    return nullptr;
}

// A target area on the navigator: one that is not closing, chosen at random among those left, so the
// pilot crosses the island over a match.
void PlayerAutopilot::PickTarget() {
    std::vector<eng::Object*> open;
    for (auto& box : paths_->ContainerBox) {
        if (!box || box->name() == place_) continue;
        const bool chosen = std::any_of(gm_->isCloseBoxObj.begin(), gm_->isCloseBoxObj.end(),
                                        [&](auto& c) { return c.get() == box.get(); });
        if (!chosen) open.push_back(box.get());
    }
    if (open.empty()) return;
    eng::Object* target = open[eng::engine().random().range(0, static_cast<int>(open.size()))];
    paths_->TargetVectorPos(target->position().xy());
}

void PlayerAutopilot::Fight(float dx, float dy) {
    auto* wm = pc_->wManager.get();
    const bool gun = pc_->CurrentWeapon && pc_->numberTypeWeapon != 0 && wm;
    const bool loaded = gun && (wm->AmmoCaseCount > 0 || wm->AmmoCount > 0);
    const int towards = sign(dx);
    const float ax = std::fabs(dx);
    const bool level = std::fabs(dy) < kSameFloor;
    if (loaded) {
        // Shots fly level: an enemy on another floor is met on its own.
        Hands(level || ax > 4, towards);
        if (!level && dy < 0) Walk(towards);                  // down to it
        else if (!level && ax < 2.5f) { Walk(towards); JumpNow(); }
        else if (ax < KeepDistance) Walk(-towards);
        else if (ax > CloseIn || !level) Walk(towards);
        else Stop();
        return;
    }
    // Fists or a bat: up close, but not inside the enemy, where a swing reaches past it.
    Hands(ax < 1.4f && std::fabs(dy) < kSameFloor, towards);
    if (ax > kMeleeReach) Walk(towards);
    else if (ax < kMeleeReach / 2) Walk(-towards);
    else Stop();
    if (dy > kSameFloor && ax < 2.5f) JumpNow();
}

// Counts the living enemies within `range` on about its floor.
int PlayerAutopilot::EnemiesNear(float range) const {
    const eng::Vec3 me = object().position();
    int n = 0;
    for (auto& b : gm_->AllBots) {
        if (!livingEnemy(b)) continue;
        if (std::fabs(b->position().x - me.x) < range && std::fabs(b->position().y - me.y) < 3.5f) ++n;
    }
    return n;
}

// A fight it should not take: too hurt to last, bare-handed against a gun with none to pick up, or
// one against many while already hurt.
bool PlayerAutopilot::ShouldRun(const eng::Object& enemy, float dx, float dy, bool armed) const {
    auto* bot = enemy.getComponent<Qel_EnemyController>();
    if (!bot || tutorial::guidedMatch()) return false;  // the guided match leads the fight itself
    const bool gunEnemy = bot->typeWeapon != 0;
    const bool threat = gunEnemy || (std::fabs(dx) < kThreatNear && std::fabs(dy) < kSameFloor);
    if (!threat) return false;
    const float health = pc_->Health + std::max(0.f, pc_->Armor);
    if (health < FleeBelow) return true;
    if (!armed && gunEnemy && !NearestItem(true)) return true;
    return health < 80 && EnemiesNear(kCrowd) >= Outnumbered;
}

// The nearest open exit on the side `away` (-1 towards smaller x), leading to an area that is not
// closed or closing; out of a house, its way back.
eng::Object* PlayerAutopilot::EscapeExit(int away) {
    if (!placeObj_) return nullptr;
    if (place_ == kHouse) return placeObj_->findChild(outside_);
    const float me = object().position().x;
    eng::Object* best = nullptr;
    float bestDist = 1e9f;
    for (auto& c : placeObj_->children()) {
        if (!c->activeSelf() || c->tag() == kDoorTag || !c->getComponent<Qel_TravelTrigger>()) continue;
        const std::string& name = c->name();
        // Straight back where it has just run from means new enemies there and back again: no way out.
        if (name == cameFrom_ && placeTime_ < kFreshArrival) continue;
        const auto& closed = gm_->nameClosedZone;
        if (std::find(closed.begin(), closed.end(), name) != closed.end()) continue;
        if (gm_->isClosed && std::any_of(gm_->objNextClosedZone.begin(), gm_->objNextClosedZone.end(),
                                         [&](auto& b) { return b && b->name() == name; }))
            continue;
        const float d = c->position().x - me;
        if (sign(d) != away || std::fabs(d) >= bestDist) continue;
        bestDist = std::fabs(d);
        best = c.get();
    }
    return best;
}

// Walks into an edge exit; at a path in the middle of the area, stops and takes it.
void PlayerAutopilot::GoThrough(eng::Object& exit) {
    const float me = object().position().x;
    const float ex = exit.position().x;
    auto* trigger = exit.getComponent<eng::Collider>();
    const bool edge = trigger && trigger->offset.x != 0;
    if (!edge && std::fabs(ex - me) < kArrived * 2) {
        Stop();
        Press(gm_->TravelButton.get());
    } else {
        Walk(sign(ex - me));
    }
}

// An enemy whose health does not move while it is fought is out of the pilot's reach (crouched under
// its shots, behind a step): after a while it is left alone and the pilot goes on.
void PlayerAutopilot::WatchProgress(const eng::Object* enemy, float dt) {
    auto* bot = enemy ? enemy->getComponent<Qel_EnemyController>() : nullptr;
    if (!bot || enemy != watched_ || bot->Health + bot->Armor != watchedHealth_) {
        watched_ = enemy;
        watchedHealth_ = bot ? bot->Health + bot->Armor : 0;
        noProgress_ = 0;
        return;
    }
    noProgress_ += dt;
    if (noProgress_ > GiveUpFight) {
        leftAlone_.insert(enemy);
        watched_ = nullptr;
    }
}

// Reloads when that is wise, and holds the better of its two slots: a gun with rounds before a bat,
// a bat before bare fists, fists before a gun with nothing left to fire.
void PlayerAutopilot::KeepHandsReady(bool safe) {
    auto* wm = pc_->wManager.get();
    const bool gun = pc_->CurrentWeapon && pc_->numberTypeWeapon != 0 && wm;
    if (gun && wm->AmmoCaseCount < wm->MaxAmmoCase && wm->AmmoCount > 0 && (safe || wm->AmmoCaseCount == 0))
        Press(pc_->ReloadButton.get());
    auto worth = [](const eng::Object* slot) {
        auto* w = slot ? slot->getComponent<Qel_WeaponManager>() : nullptr;
        if (!w) return 1;                                    // fists
        if (w->WeaponType == 0) return 2;                    // a bat
        return w->AmmoCaseCount > 0 || w->AmmoCount > 0 ? 3 : 0;
    };
    const int current = pc_->targetWeaponNumber;
    const int other = 1 - current;
    if (other < 0 || other >= static_cast<int>(pc_->ButtonsChangeWeapon.size()) || !pc_->WeaponsEqipid[other]) return;
    const eng::Object* held = current >= 0 && current < 2 ? pc_->WeaponsEqipid[current].get() : nullptr;
    if (worth(pc_->WeaponsEqipid[other].get()) > worth(held)) Press(pc_->ButtonsChangeWeapon[other].get());
}

void PlayerAutopilot::Walk(int dir) {
    if (turnTime_ > 0) dir = walkDir_;  // backing away from whatever held it
    walking_ = true;
    walkDir_ = dir;
    move_.drive(moveStick_, true, dir);
}

void PlayerAutopilot::Stop() {
    walking_ = false;
    move_.drive(moveStick_, false, 0);
}

// Holds the attack stick towards `dir`. A gun that fires once per press gets the stick let go for a
// frame after each shot, as a finger would lift.
void PlayerAutopilot::Hands(bool fire, int dir) {
    auto* wm = pc_->wManager.get();
    if (fire && wm && pc_->CurrentWeapon && !wm->isAvtomatic && wm->isShoot) fire = false;
    attack_.drive(attackStick_, fire, dir);
}

// Walking without getting anywhere: jump (a terrace, a fighter in the way), then try the other way.
// Progress is measured over a short stretch, so a fighter that bounces back from a step it walks into
// counts as held as much as one that stands still.
void PlayerAutopilot::Unstick(float dt) {
    constexpr float kStretch = 0.5f;   // seconds over which progress is measured
    constexpr float kProgress = 0.8f;  // units a walk covers in that time at the least
    const float x = object().position().x;
    if (turnTime_ > 0) turnTime_ -= dt;
    if (!walking_) {
        stuckTime_ = stretchTime_ = 0;
        lastX_ = x;
        return;
    }
    stretchTime_ += dt;
    if (stretchTime_ >= kStretch) {
        const bool held = std::fabs(x - lastX_) < kProgress;
        stuckTime_ = held ? stuckTime_ + stretchTime_ : 0;
        stretchTime_ = 0;
        lastX_ = x;
    }
    if (stuckTime_ > 0 && pc_->isGround) JumpNow();
    if (stuckTime_ > 1.5f) {
        walkDir_ = -walkDir_;
        turnTime_ = 1.0f;
        stuckTime_ = 0;
    }
}

void PlayerAutopilot::Press(eng::Object* button) {
    if (button) player::pressButton(button, *pc_, nullptr);
}

void PlayerAutopilot::JumpNow() {
    if (!pc_->isGround || jumpPause_ > 0) return;
    jumpPause_ = 0.6f;  // one press per jump, as a finger would
    player::pressButton(hud_ ? hud_->JumpButton.get() : nullptr, *pc_, [](Qel_PlayerController& p) { p.Jump(); });
}

namespace player {
bool attachAutopilot(eng::Scene& scene) {
    eng::Object* p = scene.findWithTag("Player");
    if (!p || !p->getComponent<Qel_PlayerController>()) return false;
    if (!p->getComponent<PlayerAutopilot>()) p->addComponent<PlayerAutopilot>();
    return true;
}
}  // namespace player
