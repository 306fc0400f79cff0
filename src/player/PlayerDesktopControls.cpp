#include "player/PlayerDesktopControls.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "match/Qel_GameManager.h"
#include "player/MatchLink.h"
#include "player/PlayerHudLink.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_VirtualJoystick.h"
#include "bots/Qel_EnemyController.h"
#include "player/Qel_WeaponManager.h"
#include "progression/Qel_TutorialManager.h"
#include "progression/TutorialGate.h"

namespace player {

bool pressButton(eng::Object* button, Qel_PlayerController& pc, void (*fallback)(Qel_PlayerController&)) {
    if (!button) {
        if (!fallback) return false;
        fallback(pc);
        return true;
    }
    if (!button->activeInScene()) return false;
    if (auto* b = button->getComponent<eng::Button>()) {
        b->click();
        return true;
    }
    return false;
}

void StickDriver::drive(Qel_VirtualJoystick* stick, bool held, int dir) {
    constexpr int kReleased = 3;
    int want = held ? dir : kReleased;
    if (want == last || !stick) return;
    last = want;
    if (!held) stick->ScriptHold("release");
    else stick->ScriptHold(dir < 0 ? "left" : dir > 0 ? "right" : "center");
}

}  // namespace player

namespace {

// Runs the desktop controls and the pilot after input and before the frame's physics and updates.
struct FighterInputSystem : eng::SceneSystem {
    explicit FighterInputSystem(eng::Scene& s) : scene(s) {}
    void frameStart() override {
        for (auto* c : scene.findComponents<PlayerDesktopControls>())
            if (c->isActiveAndEnabled()) c->poll();
        for (auto* p : scene.findComponents<PlayerAutopilot>())
            if (p->isActiveAndEnabled()) p->poll();
    }
    eng::Scene& scene;
};

PlayerHudLink* hudOf(eng::Scene& s) { return s.findComponent<PlayerHudLink>(); }

int axisDir(bool neg, bool pos) { return (pos ? 1 : 0) - (neg ? 1 : 0); }

}  // namespace

void PlayerDesktopControls::describe(eng::TypeBuilder<PlayerDesktopControls>& b) {
    b.field("StickThreshold", &PlayerDesktopControls::StickThreshold);
}
ENG_REGISTER(PlayerDesktopControls)

void PlayerDesktopControls::awake() { scene().system<FighterInputSystem>(); }

void PlayerDesktopControls::poll() {
    auto* pc = getComponent<Qel_PlayerController>();
    if (!pc || !pc->isActiveAndEnabled()) return;
    const eng::Input& in = eng::engine().input();
    auto held = [&](std::initializer_list<const char*> keys) {
        for (auto* k : keys)
            if (in.keyHeld(k)) return true;
        return false;
    };
    auto down = [&](std::initializer_list<const char*> keys) {
        for (auto* k : keys)
            if (in.keyDown(k)) return true;
        return false;
    };

    // Move: A / D, or the left stick.
    const bool mL = held({"a"}), mR = held({"d"});
    const eng::Vec2 ls = in.gamepadStick(0), rs = in.gamepadStick(1);
    bool moveHeld = mL || mR;
    int moveDir = axisDir(mL, mR);
    if (!moveHeld && std::fabs(ls.x) > StickThreshold) {
        moveHeld = true;
        moveDir = ls.x < 0 ? -1 : 1;
    }
    move_.drive(player::findStick(scene(), false), moveHeld, moveDir);

    // Aim and fire: arrow keys or J / L, the right stick, or the right trigger towards the facing.
    const bool aL = held({"left", "j"}), aR = held({"right", "l"});
    bool attackHeld = aL || aR;
    int attackDir = axisDir(aL, aR);
    if (!attackHeld && std::fabs(rs.x) > StickThreshold) {
        attackHeld = true;
        attackDir = rs.x < 0 ? -1 : 1;
    }
    if (!attackHeld && in.keyHeld("pad_righttrigger")) {
        attackHeld = true;
        attackDir = pc->object().localScale().x > 0 ? -1 : 1;
    }
    attack_.drive(player::findStick(scene(), true), attackHeld, attackDir);

    PlayerHudLink* hud = hudOf(scene());
    auto btn = [&](eng::Ref<eng::Object> PlayerHudLink::*field) { return hud ? (hud->*field).get() : nullptr; };
    if (down({"space", "w", "up", "pad_a"}))
        player::pressButton(hud ? btn(&PlayerHudLink::JumpButton) : nullptr, *pc, [](Qel_PlayerController& p) { p.Jump(); });
    if (down({"s", "down", "c", "pad_b"}))
        player::pressButton(hud ? btn(&PlayerHudLink::CrouchButton) : nullptr, *pc, [](Qel_PlayerController& p) { p.SitButton(); });
    if (down({"e", "f", "pad_y"}))
        player::pressButton(pc->DragButton.get(), *pc, [](Qel_PlayerController& p) { p.EquipObjButton(); });
    if (down({"r", "pad_x"}))
        player::pressButton(pc->ReloadButton.get(), *pc, [](Qel_PlayerController& p) { p.ReloadWeapon(); });
    if (down({"h", "q", "pad_dpdown"}))
        player::pressButton(pc->ButtonHealth.get(), *pc, [](Qel_PlayerController& p) { p.HealthButton(); });
    auto slot = [&](int i) { return i < static_cast<int>(pc->ButtonsChangeWeapon.size()) ? pc->ButtonsChangeWeapon[i].get() : nullptr; };
    if (down({"1", "pad_leftshoulder"}))
        player::pressButton(slot(0), *pc, [](Qel_PlayerController& p) { p.ChangeWeapon(0); });
    if (down({"2", "pad_rightshoulder"}))
        player::pressButton(slot(1), *pc, [](Qel_PlayerController& p) { p.ChangeWeapon(1); });
}

// ------------------------------------------------------------------ the pilot

void PlayerAutopilot::describe(eng::TypeBuilder<PlayerAutopilot>& b) {
    b.field("SightRange", &PlayerAutopilot::SightRange)
        .field("KeepDistance", &PlayerAutopilot::KeepDistance)
        .field("HealBelow", &PlayerAutopilot::HealBelow)
        .field("TurnAfter", &PlayerAutopilot::TurnAfter)
        .field("LeaveAfter", &PlayerAutopilot::LeaveAfter)
        .field("MeleeDistance", &PlayerAutopilot::MeleeDistance)
        .field("ReadFor", &PlayerAutopilot::ReadFor);
}
ENG_REGISTER(PlayerAutopilot)

void PlayerAutopilot::awake() {
    scene().system<FighterInputSystem>();
    box_ = scene().findComponent<Qel_TutorialManager>();
}

bool PlayerAutopilot::followTutorial(Qel_PlayerController& pc, int& guideDir) {
    auto* box = static_cast<Qel_TutorialManager*>(box_.get());
    if (!box || !tutorial::guidedMatch()) return false;
    if (box->TutorialObj && box->TutorialObj->activeInScene()) {
        readTime_ += eng::engine().time().unscaledDeltaTime;
        if (readTime_ >= ReadFor) {
            readTime_ = 0;
            player::pressButton(box->TutorialObj->findChild("Close"), pc, nullptr);
        }
        return true;
    }
    readTime_ = 0;
    auto* gm = scene().findComponent<Qel_GameManager>();
    if (!gm) return false;
    // Whatever the script offers is taken: the house, the way on.
    for (auto* b : {gm->TravelButtonHouse.get(), gm->TravelButton.get()})
        if (b && b->activeInScene()) player::pressButton(b, pc, nullptr);
    // The heal button's pointer asks for a heal, which needs the fighter standing still.
    const bool healShown = pc.ButtonHealth && pc.ButtonHealth->activeInScene();
    if (eng::Object* hint = healShown ? pc.ButtonHealth->child(0) : nullptr; hint && hint->activeInScene())
        healAsked_ = true;
    if (!healShown) healAsked_ = false;
    stillTime_ = healAsked_ && pc.maqX < 0.01f ? stillTime_ + eng::gameTime().deltaTime : 0;
    if (healAsked_ && !pc.isHealth && stillTime_ > 0.3f) player::pressButton(pc.ButtonHealth.get(), pc, nullptr);
    // The guidance arrows and the exit mark point the way.
    auto shown = [&](size_t i) { return i < gm->ArrowsPath.size() && gm->ArrowsPath[i] && gm->ArrowsPath[i]->activeInScene(); };
    const float x = object().position().x;
    if (shown(0)) guideDir = -1;
    else if (shown(1)) guideDir = 1;
    else if (shown(2) && std::fabs(gm->ArrowsPath[2]->position().x - x) > 0.5f)
        guideDir = gm->ArrowsPath[2]->position().x < x ? -1 : 1;
    return false;
}

void PlayerAutopilot::poll() {
    auto* pc = getComponent<Qel_PlayerController>();
    if (!pc || !pc->isActiveAndEnabled()) return;
    int guideDir = 0;
    if (followTutorial(*pc, guideDir)) return;
    const float dt = eng::gameTime().deltaTime;
    const eng::Vec2 me = object().position().xy();

    // The nearest living enemy.
    eng::Object* enemy = nullptr;
    float enemyDist = 1e9f;
    for (eng::Object* e : scene().findAllWithTag("Enemy")) {
        float d = std::fabs(e->position().x - me.x);
        if (std::fabs(e->position().y - me.y) < 3 && d < enemyDist) {
            enemyDist = d;
            enemy = e;
        }
    }
    const bool threat = enemy && enemyDist < SightRange;

    // The nearest lying weapon worth walking to (a free slot, or a kind already carried).
    eng::Object* goal = nullptr;
    float goalDist = 1e9f;
    if (auto* items = player::match::allWeapons(scene()))
        for (auto& w : *items) {
            if (!w || !w->activeInScene()) continue;
            bool wanted = !pc->WeaponsEqipid[0] || !pc->WeaponsEqipid[1];
            for (auto& s : pc->WeaponsEqipid)
                if (s && s->name() == w->name() && w->name() != "Bat") wanted = true;
            float d = std::fabs(w->position().x - me.x);
            // Only items on its own floor: the pilot does not climb, so one lying on a ledge above would hold
            // it pacing underneath.
            if (wanted && std::fabs(w->position().y - me.y) < 1.6f && d < goalDist && d < 15) {
                goalDist = d;
                goal = w.get();
            }
        }

    auto* wm = pc->wManager.get();
    const bool inHand = pc->CurrentWeapon && pc->numberTypeWeapon != 0 && wm;
    const bool dry = inHand && wm->AmmoCaseCount == 0 && wm->AmmoCount == 0;
    const bool healing = pc->timerHealth > 0;

    // Hands.
    attack_.drive(player::findStick(scene(), true), threat && !healing && !dry, enemy && enemy->position().x < me.x ? -1 : 1);
    if (pc->DragButton && pc->DragButton->activeInScene()) player::pressButton(pc->DragButton.get(), *pc, nullptr);
    if (!threat && pc->ReloadButton && pc->ReloadButton->activeInScene())
        player::pressButton(pc->ReloadButton.get(), *pc, nullptr);
    if (dry || (!pc->CurrentWeapon && pc->WeaponsEqipid[1 - pc->targetWeaponNumber])) {
        int other = 1 - pc->targetWeaponNumber;
        if (other < static_cast<int>(pc->ButtonsChangeWeapon.size()))
            player::pressButton(pc->ButtonsChangeWeapon[other].get(), *pc, nullptr);
    }
    const bool wantHeal = !threat && pc->Health < HealBelow && pc->KitCount > 0;
    if (wantHeal && !healing && pc->ButtonHealth && pc->ButtonHealth->activeInScene())
        player::pressButton(pc->ButtonHealth.get(), *pc, nullptr);

    // Now and then the pilot moves on: after LeaveAfter seconds in one place it stops turning round, so
    // it walks off an end of the area, and takes the first passage it stands in.
    auto* gm = scene().findComponent<Qel_GameManager>();
    if (gm && gm->currentNameLevel != place_) {
        place_ = gm->currentNameLevel;
        placeTime_ = 0;
    }
    placeTime_ += dt;
    const bool leaving = gm && placeTime_ > LeaveAfter;
    if (leaving && !threat && gm->TravelButton && gm->TravelButton->activeInScene())
        player::pressButton(gm->TravelButton.get(), *pc, nullptr);

    // Feet.
    bool walk = true;
    int dir = walkDir_;
    if (wantHeal || healing || healAsked_) walk = false;
    else if (threat && enemyDist < (inHand ? KeepDistance : MeleeDistance)) walk = false;
    else if (goal && goalDist > 0.2f) dir = goal->position().x < me.x ? -1 : 1;
    else if (threat) dir = enemy->position().x < me.x ? -1 : 1;
    else if (guideDir != 0) dir = walkDir_ = guideDir;
    walkTime_ += dt;
    // While leaving it walks three times as long, enough to cross any area, unless something blocks it.
    if (walkTime_ > (leaving ? 3 * TurnAfter : TurnAfter)) {
        walkTime_ = 0;
        walkDir_ = -walkDir_;
    }
    // Blocked while walking: jump once, then turn round.
    if (walk && pc->isMobileInput && pc->maqX < 0.1f) {
        stuckTime_ += dt;
        if (stuckTime_ > 0.4f && pc->isGround) {
            PlayerHudLink* hud = hudOf(scene());
            player::pressButton(hud ? hud->JumpButton.get() : nullptr, *pc, [](Qel_PlayerController& p) { p.Jump(); });
        }
        if (stuckTime_ > 1.2f) {
            walkDir_ = -walkDir_;
            stuckTime_ = 0;
        }
    } else {
        stuckTime_ = 0;
    }
    move_.drive(player::findStick(scene(), false), walk, dir);
}

namespace player {
bool attachAutopilot(eng::Scene& scene) {
    eng::Object* p = scene.findWithTag("Player");
    if (!p || !p->getComponent<Qel_PlayerController>()) return false;
    if (!p->getComponent<PlayerAutopilot>()) p->addComponent<PlayerAutopilot>();
    return true;
}
}  // namespace player
