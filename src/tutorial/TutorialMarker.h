#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "tutorial/Qel_TutorialManager.h"

// A marker or pointer hint of the tutorial: its children show only while the tutorial runs, the
// scene's message box is at one of the steps fromStep..toStep and, when tutorialStep is not -1, the
// profile's Tutorial_step is that value (before or after the guided match); its first child bobs up
// and down by `bob` (world units in the battle, pixels on a screen canvas) so the eye finds it. The
// object itself stays as the script left it: the script shows it, the marker decides when it speaks.
class TutorialMarker : public eng::Component {
    ENG_COMPONENT(TutorialMarker)
public:
    static void describe(eng::TypeBuilder<TutorialMarker>& b);

    int fromStep = 0;
    int toStep = 0;
    int tutorialStep = -1;
    float bob = 0.25f;

    void awake() override;
    void update() override;

private:
    void showChildren(bool on);
    eng::Ref<Qel_TutorialManager> box_;
    float restY_ = 0;
    int shown_ = -1;  // -1 before the first frame, then 0 or 1
};
