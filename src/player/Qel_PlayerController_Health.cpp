// Health, armour and med kits: hits (cut for new players, armour first), blood and the damage flash,
// healing by standing still, the displays, the worn skin and the death into a thrown ragdoll.
#include <fmt/format.h>

#include <cstring>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/FighterBody.h"
#include "player/MatchLink.h"
#include "player/PlayerRules.h"
#include "player/Qel_PlayerController.h"
#include "tutorial/TutorialGate.h"
#include "profile/MissionKinds.h"
#include "platform/ui/TextCatalog.h"

namespace {
constexpr float kFullHealth = 100;
constexpr float kGuidedLowestHealth = 30;  // the guided match never lets hits take health below this
constexpr float kHealSeconds = 5.5f;       // standing still this long with a kit heals fully
constexpr float kHealBarPerSecond = 1 / kHealSeconds;
}  // namespace

void Qel_PlayerController::Damage(int _damage, float dir, eng::Vec2 pos) {
    if (tutorial::guidedMatch() && Health < kGuidedLowestHealth) return;
    const int damage = player::reducedDamage(_damage, player::profile::levelPlayer());
    if (fighter::absorbHit(Health, Armor, damage) && DamagePanel) DamagePanel->play("damage");
    if (anim) anim->play("Damage");
    if (Health <= 0) {
        if (HealthText) HealthText->text.assign(1, '0');  // a literal here trips a false g++ 12 warning
        Death(dir);
    }
    fighter::bleed(scene(), Health, Armor, ParticleBlood, ParticleExtraBlood, pos);
}

void Qel_PlayerController::Death(float dir) {
    if (isDead) return;
    isDead = true;
    player::match::playerDied(scene(), FlagImage ? FlagImage->picture : eng::Picture{}, player::profile::nickname());
    fighter::fallAsRagdoll(object(), Body, PhisicsBody, dir, rBody.get());
    if (anim) anim->setEnabled(false);
    player::match::gameOver(scene());
    if (CanvasTransform) CanvasTransform->setActive(false);
    setEnabled(false);
}

void Qel_PlayerController::HealthButton() {
    if (Health == kFullHealth) return;
    player::profile::addMissionValue(missions::Heals, 1);
    // A heal whose time has just run out finishes on this frame's health step: a press now must
    // not start it over.
    if (timerHealth <= 0 && !isHealth) {
        timerHealth = kHealSeconds;
        isHealth = true;
    }
    if (tutorial::notOverAt(player::tutorial::box(scene()), tutorial::Heal) && ButtonHealth)
        if (eng::Object* hint = ButtonHealth->child(0)) hint->setActive(false);
}

void Qel_PlayerController::HeathManager() {
    if (PanelHealth && PanelHealth->activeSelf() != (timerHealth > 0)) PanelHealth->setActive(timerHealth > 0);
    if (!isHealth) return;
    if (timerHealth > 0) {
        timerHealth -= eng::gameTime().deltaTime;
        if (PanelHealthText) {
            PanelHealthText->text = fmt::format("{:.1f}", timerHealth);
            eng::Object* bar = PanelHealthText->object().parent() ? PanelHealthText->object().parent()->parent() : nullptr;
            if (bar)
                if (auto* fill = bar->getComponent<eng::Image>()) fill->fillAmount = timerHealth * kHealBarPerSecond;
        }
        // Any movement breaks the heal; the kit is kept. A body resting on the ground still carries
        // the contact solver's rounding noise (around 1e-8), which is no movement.
        if (rBody) {
            constexpr float kStill = 1e-3f;
            eng::Vec2 v = rBody->velocity();
            if (std::fabs(v.x) > kStill || std::fabs(v.y) > kStill) {
                isHealth = false;
                timerHealth = 0;
            }
        }
        return;
    }
    Health = kFullHealth;
    timerHealth = 0;
    isHealth = false;
    --KitCount;
    if (Qel_TutorialManager* box = player::tutorial::box(scene()); tutorial::notOverAt(box, tutorial::Heal)) {
        if (ButtonHealth) ButtonHealth->setActive(false);
        player::tutorial::showMessage(scene(), eng::tr("tutorial.zone_red"), 0.2f);
        tutorial::moveTo(box, tutorial::RedZone);
    }
}

void Qel_PlayerController::HealthDisplays() {
    if (tutorial::finished() && ButtonHealth && ButtonHealth->activeSelf() != (KitCount > 0))
        ButtonHealth->setActive(KitCount > 0);
    if (KitCount > 0 && KitCountText)
        player::showNumber(*KitCountText, KitCount, shownKits_, [&] { return std::to_string(KitCount); });
    if (HealthText) player::showNumber(*HealthText, Health, shownHealth_, [&] { return eng::shortestText(Health); });
    if (player::profile::selectedSkin() == -1)
        for (auto& piece : Armors)
            if (piece && piece->activeSelf() != (Armor > 0)) piece->setActive(Armor > 0);
    if (Armor < 0) Armor = 0;
}

void Qel_PlayerController::SkinManager() {
    fighter::wearSkin(fighter::skinParts(*this), player::profile::selectedSkin(), EyesObj);
}
