/*
 * Shows a marker's children while the profile and the scene's box match its settings, and bobs the
 * first child. awake() records the box and that child's resting height. update() then decides
 * every frame, and computes the height from the resting one, so no drift builds up.
 */
#include "tutorial/TutorialMarker.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"

namespace {
constexpr double kBobPerSecond = 1.6;  // full up-and-down cycles a second
}

void TutorialMarker::describe(eng::TypeBuilder<TutorialMarker>& b) {
    b.field("fromStep", &TutorialMarker::fromStep)
        .field("toStep", &TutorialMarker::toStep)
        .field("tutorialStep", &TutorialMarker::tutorialStep)
        .field("bob", &TutorialMarker::bob);
}

void TutorialMarker::awake() {
    box_ = scene().findComponent<Qel_TutorialManager>();
    if (eng::Object* first = object().child(0)) restY_ = first->localPosition().y;
}

void TutorialMarker::update() {
    const bool on = box_ && tutorial::guidedMatch() && box_->step >= fromStep && box_->step <= toStep &&
                    (tutorialStep < 0 || Qel_GlobalData::Tutorial_step == tutorialStep);
    // shown_ starts at -1, which matches neither 0 nor 1, so the first frame sets the children
    // whatever the decision is.
    if (shown_ != static_cast<int>(on)) showChildren(on);
    if (!on) return;
    // Unscaled time: the marker keeps moving while a message pauses the battle.
    if (eng::Object* first = object().child(0)) {
        eng::Vec3 p = first->localPosition();
        // With bob 0.25, at 0.15625 s the sine gets a quarter turn and the child stands 0.25 above
        // restY_.
        p.y = restY_ + bob * static_cast<float>(std::sin(eng::engine().time().unscaledTime * kBobPerSecond * 2 * M_PI));
        first->setLocalPosition(p);
    }
}

void TutorialMarker::showChildren(bool on) {
    shown_ = on;
    for (auto& c : object().children())
        if (c->activeSelf() != on) c->setActive(on);
}

ENG_REGISTER(TutorialMarker)
