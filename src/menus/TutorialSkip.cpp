#include "menus/TutorialSkip.h"

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "profile/Qel_GlobalData.h"
#include "progression/TutorialGate.h"

ENG_REGISTER(TutorialSkip)

void TutorialSkip::describe(eng::TypeBuilder<TutorialSkip>& b) {
    b.operation("SkipTutorial", &TutorialSkip::SkipTutorial);
}

void TutorialSkip::start() {
    if (!tutorial::guidedMatch()) object().setActive(false);
}

void TutorialSkip::SkipTutorial() {
    Qel_GlobalData::Write(Qel_GlobalData::TutorialStage, 3);
    object().setActive(false);
}
