/*
 * Opens the level-up window when the scene starts, if the profile flag isReadyShowLevelUp is 1,
 * and brings up the tutorial's message about the new level. Taking the reward pays the coins and
 * clears that flag, then a routine plays the closing animation and hides the window. start() and
 * the routine share speakAfter_: with no window open the message is requested at once, otherwise
 * the routine requests it after hiding the window.
 */
#include "progression/Qel_StartMainWindow.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "platform/ui/TextCatalog.h"

using Profile = Qel_GlobalData;

ENG_REGISTER(Qel_StartMainWindow)

void Qel_StartMainWindow::describe(eng::TypeBuilder<Qel_StartMainWindow>& b) {
    b.field("LevelRewardWindow", &Qel_StartMainWindow::LevelRewardWindow)
        .field("ParticleCoin", &Qel_StartMainWindow::ParticleCoin)
        .operation("GetRewardWindow", &Qel_StartMainWindow::GetRewardWindow);
}

eng::Object* Qel_StartMainWindow::RewardPanel() const {
    eng::Object* window = LevelRewardWindow.get();
    eng::Object* inner = window ? window->child(0) : nullptr;
    return inner ? inner->child(0) : nullptr;
}

void Qel_StartMainWindow::start() {
    if (Profile::isReadyShowLevelUp == 1 && LevelRewardWindow) {
        LevelRewardWindow->setActive(true);
        eng::Object* level = RewardPanel() ? RewardPanel()->child(2) : nullptr;
        if (auto* text = level ? level->getComponent<eng::Text>() : nullptr)
            text->text = std::to_string(Profile::LevelPlayer);
    }
    if (tutorial::guidedMatch() && Profile::Tutorial_step == 1) {
        // Over the open window the box would hide its title or its level; the word follows the window.
        if (LevelRewardWindow && LevelRewardWindow->activeSelf())
            speakAfter_ = true;
        else
            SpeakOfTheLevel();
    }
}

void Qel_StartMainWindow::SpeakOfTheLevel() {
    // ShowMessage brings the box up only after 0.2 s, so child 2 is already off when the text
    // appears.
    if (auto* box = scene().findComponent<Qel_TutorialManager>()) {
        box->ShowMessage(eng::tr("tutorial.second_level"), 0.2f);
        if (eng::Object* extra = box->TutorialObj ? box->TutorialObj->child(2) : nullptr)
            extra->setActive(false);
    }
}

void Qel_StartMainWindow::GetRewardWindow() {
    // taken_ is set before the payment and stays set, so a second tap while the window is closing
    // pays nothing.
    if (taken_) return;
    taken_ = true;
    if (ParticleCoin) {
        if (eng::Object* panel = RewardPanel()) ParticleCoin->object().setPosition(panel->position());
        ParticleCoin->play();
    }
    {
        Profile::Transaction whole;
        Profile::Add(Profile::Coin, kReward);
        Profile::Write(Profile::isReadyShowLevelUp, 0);
    }
    startRoutine(CloseCorountine());
}

// The window's animator may sit on it or on its panel (the veil stays still while the panel pops).
eng::Routine Qel_StartMainWindow::CloseCorountine() {
    // The window goes off 0.5 + 0.3 = 0.8 s after the tap. The references are tested again after
    // the waits, since the scene runs on in between.
    co_await eng::WaitSeconds{0.5f};
    if (LevelRewardWindow)
        if (auto* anim = LevelRewardWindow->getComponentInChildren<eng::Animator>()) anim->play("Close");
    co_await eng::WaitSeconds{0.3f};
    if (LevelRewardWindow) LevelRewardWindow->setActive(false);
    if (speakAfter_) {
        speakAfter_ = false;
        SpeakOfTheLevel();
    }
}
