#include "progression/Qel_TutorialManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "progression/TutorialGate.h"

void Qel_TutorialManager::describe(eng::TypeBuilder<Qel_TutorialManager>& b) {
    b.field("TutorialText", &Qel_TutorialManager::TutorialText)
        .field("TutorialObj", &Qel_TutorialManager::TutorialObj)
        .field("OtherObj", &Qel_TutorialManager::OtherObj)
        .field("step", &Qel_TutorialManager::step)
        .operation("CloseTutorial", &Qel_TutorialManager::CloseTutorial);
}

void Qel_TutorialManager::ShowMessage(std::string _text, float _delay) {
    startRoutine(MessageCorountine(std::move(_text), _delay));
}

eng::Routine Qel_TutorialManager::MessageCorountine(std::string text, float delay) {
    co_await eng::WaitSeconds{delay};
    // The menu (build index 0) keeps running under the box; a battle pauses.
    if (scene().buildIndex() != 0) eng::engine().setTimeScale(0);
    if (TutorialObj) TutorialObj->setActive(true);
    if (TutorialText) TutorialText->text = text;
}

void Qel_TutorialManager::CloseTutorial() {
    eng::engine().setTimeScale(1);
    if (!KeepsBoxOpen() && TutorialObj) TutorialObj->setActive(false);
    RunScriptAction();
}

bool Qel_TutorialManager::KeepsBoxOpen() const {
    if (scene().name() == "Tutorial")
        return step == tutorial::Landing || step == tutorial::LookAround || step == tutorial::RedZone;
    return tutorial::touringMenu() && (step <= tutorial::Improve || step == tutorial::Shop);
}

// The per-step actions of the guided match and of the menu tour are added with the tutorial script.
void Qel_TutorialManager::RunScriptAction() {}

ENG_REGISTER(Qel_TutorialManager)
