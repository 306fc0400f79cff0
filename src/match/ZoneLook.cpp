#include "match/ZoneLook.h"

#include <cmath>
#include <numbers>

#include "match/Qel_GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "player/Qel_PlayerController.h"

void ZoneLook::describe(eng::TypeBuilder<ZoneLook>& b) {
    b.field("Edge", &ZoneLook::Edge)
        .field("DamageFlash", &ZoneLook::DamageFlash)
        .field("PulseSeconds", &ZoneLook::PulseSeconds)
        .field("EdgeLow", &ZoneLook::EdgeLow)
        .field("EdgeHigh", &ZoneLook::EdgeHigh);
}
ENG_REGISTER(ZoneLook)

// After every awake step, so the HUD's own hand-over of references is done and this one holds.
void ZoneLook::start() {
    gm_ = scene().findComponent<Qel_GameManager>();
    if (!DamageFlash) return;
    if (eng::Object* p = scene().findWithTag("Player"))
        if (auto* pc = p->getComponent<Qel_PlayerController>()) pc->DamagePanel = DamageFlash;
}

float ZoneLook::EdgeAlpha(float seconds) const {
    // Starts bright as the player walks in, then breathes between the two.
    const float phase = PulseSeconds > 0 ? seconds / PulseSeconds : 0;
    const float wave = 0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase);
    return EdgeLow + (EdgeHigh - EdgeLow) * wave;
}

void ZoneLook::update() {
    if (!Edge) return;
    const bool closed = gm_ && gm_->isFatic && !gm_->isPlayerDead;
    inside_ = closed ? inside_ + eng::gameTime().deltaTime : 0;
    Edge->color.a = closed ? EdgeAlpha(inside_) : 0;
}
