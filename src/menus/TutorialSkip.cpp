/*
 * Hides its button at start when the tutorial stage is anything but 0; otherwise a press sets and
 * saves stage 3 and hides the button.
 */
#include "menus/TutorialSkip.h"

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "profile/Qel_GlobalData.h"

ENG_REGISTER(TutorialSkip)

void TutorialSkip::describe(eng::TypeBuilder<TutorialSkip>& b) {
    b.operation("SkipTutorial", &TutorialSkip::SkipTutorial);
}

void TutorialSkip::start() {
    if (Qel_GlobalData::TutorialStage != 0) object().setActive(false);
}

void TutorialSkip::SkipTutorial() {
    Qel_GlobalData::TutorialStage = 3;
    Qel_GlobalData::SaveInt("TutorialStage", 3);
    object().setActive(false);
}
