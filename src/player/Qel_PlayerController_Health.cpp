// Health, armour and med kits: hits (cut for new players, armour first), blood and the damage flash,
// healing by standing still, the displays, the worn skin and the death into a thrown ragdoll.
#include <fmt/format.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/MatchLink.h"
#include "player/PlayerRules.h"
#include "player/Qel_DeadScript.h"
#include "player/Qel_PlayerController.h"

void Qel_PlayerController::Damage(int _damage, float dir, eng::Vec2 pos) {
    const int stage = player::profile::tutorialStage();
    if (stage == 0 && Health < 30) return;
    const int damage = player::reducedDamage(_damage, player::profile::levelPlayer());
    if (Armor <= 0) {
        Health -= static_cast<float>(damage);
        if (DamagePanel) DamagePanel->play("damage");
    } else {
        Armor -= static_cast<float>(damage);
    }
    if (anim) anim->play("Damage");
    eng::Object* effect = nullptr;
    if (Health <= 0) {
        if (HealthText) HealthText->text.assign(1, '0');  // a literal here trips a false g++ 12 warning
        Death(dir);
        effect = ParticleExtraBlood.get();
    } else if (Armor <= 0) {
        effect = ParticleBlood.get();
    }
    if (effect) scene().destroy(scene().instantiate(*effect, eng::Vec3{pos}, 0), 1);
}

void Qel_PlayerController::Death(float dir) {
    if (isDead) return;
    isDead = true;
    player::match::playerDied(scene(), FlagImage ? FlagImage->picture : eng::Picture{}, player::profile::nickname());
    if (Body) Body->setActive(false);
    if (PhisicsBody) {
        // The ragdoll is never mirrored: its bodies are thrown in world space whichever way the figure faced.
        eng::Vec3 s = PhisicsBody->localScale();
        PhisicsBody->setLocalScale({std::fabs(s.x) * (object().localScale().x > 0 ? 1.f : -1.f), s.y, s.z});
        PhisicsBody->setActive(true);
        if (auto* corpse = PhisicsBody->getComponent<Qel_DeadScript>()) corpse->Damage(dir * 1500);
    }
    if (auto* col = object().getComponent<eng::Collider>()) col->setEnabled(false);
    if (anim) anim->setEnabled(false);
    if (rBody) rBody->setBodyType(eng::BodyType::Static);
    player::match::gameOver(scene());
    if (CanvasTransform) CanvasTransform->setActive(false);
    setEnabled(false);
}

void Qel_PlayerController::HealthButton() {
    if (Health == 100) return;
    player::profile::setMissionValue(3, player::profile::missionValue(3) + 1);
    if (timerHealth <= 0) {
        timerHealth = 5.5f;
        isHealth = true;
    }
    if (player::profile::tutorialStage() <= 2 && player::tutorial::step(scene()) == 5 && ButtonHealth)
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
                if (auto* fill = bar->getComponent<eng::Image>()) fill->fillAmount = timerHealth * 0.18181819f;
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
    Health = 100;
    timerHealth = 0;
    isHealth = false;
    --KitCount;
    if (player::profile::tutorialStage() <= 2 && player::tutorial::step(scene()) == 5) {
        if (ButtonHealth) ButtonHealth->setActive(false);
        player::tutorial::showMessage(scene(), "Our area just turned red. We must leave here until it turns black and starts fighting with us.", 0.2f);
        player::tutorial::setStep(scene(), 6);
    }
}

void Qel_PlayerController::HealthDisplays() {
    if (player::profile::tutorialStage() > 2 && ButtonHealth && ButtonHealth->activeSelf() != (KitCount > 0))
        ButtonHealth->setActive(KitCount > 0);
    if (KitCount > 0 && KitCountText) KitCountText->text = std::to_string(KitCount);
    if (HealthText) HealthText->text = eng::shortestText(Health);
    if (player::profile::selectedSkin() == -1)
        for (auto& piece : Armors)
            if (piece && piece->activeSelf() != (Armor > 0)) piece->setActive(Armor > 0);
    if (Armor < 0) Armor = 0;
}

void Qel_PlayerController::SkinManager() {
    const int skin = player::profile::selectedSkin();
    if (skin == -1) return;
    for (auto* parts : {&HeadSkin, &BodySkin, &RightHandSkin, &LeftHandSkin, &RightLegSkin, &LeftLegSkin,
                        &RightHandmSkin, &LeftHandmSkin, &RightLegmSkin, &LeftLegmSkin})
        if (skin >= 0 && skin < static_cast<int>(parts->size()) && (*parts)[skin]) (*parts)[skin]->setActive(true);
    if (EyesObj) EyesObj->setActive(false);
}
