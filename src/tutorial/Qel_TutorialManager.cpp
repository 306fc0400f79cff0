/*
 * Shows delayed tutorial messages and passes start, frames and closes on to the script chosen by
 * scene name. awake() makes the script; start() fills the missing objects first, so the script can
 * already use other(i) when it starts. Without a script, messages still open and close.
 */
#include "tutorial/Qel_TutorialManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

void Qel_TutorialManager::describe(eng::TypeBuilder<Qel_TutorialManager>& b) {
    b.field("TutorialText", &Qel_TutorialManager::TutorialText)
        .field("TutorialObj", &Qel_TutorialManager::TutorialObj)
        .field("OtherObj", &Qel_TutorialManager::OtherObj)
        .field("step", &Qel_TutorialManager::step)
        .field("OtherObjPaths", &Qel_TutorialManager::OtherObjPaths)
        .operation("CloseTutorial", &Qel_TutorialManager::CloseTutorial);
}

void Qel_TutorialManager::awake() { script_ = tutorial::scriptFor(scene().name()); }

void Qel_TutorialManager::start() {
    for (size_t i = 0; i < OtherObjPaths.size(); ++i) {
        // If OtherObj has 2 entries and only path 4 is set, the list grows to 5 and entries 2 and
        // 3 stay empty.
        if (OtherObjPaths[i].empty()) continue;
        if (OtherObj.size() <= i) OtherObj.resize(i + 1);
        if (!OtherObj[i]) OtherObj[i] = scene().find(OtherObjPaths[i]);
    }
    if (script_) script_->start(*this);
}

eng::Object* Qel_TutorialManager::other(size_t i) const { return i < OtherObj.size() ? OtherObj[i].get() : nullptr; }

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
    // KeepsBoxOpen must be asked before RunScriptAction: onClose may move step on, and the answer
    // belongs to the step being closed.
    if (!KeepsBoxOpen() && TutorialObj) TutorialObj->setActive(false);
    RunScriptAction();
}

bool Qel_TutorialManager::KeepsBoxOpen() const { return script_ && script_->keepsBoxOpen(*this); }

void Qel_TutorialManager::RunScriptAction() {
    if (script_) script_->onClose(*this);
}

void Qel_TutorialManager::update() {
    if (script_) script_->onFrame(*this);
}

ENG_REGISTER(Qel_TutorialManager)
