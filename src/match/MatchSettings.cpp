/*
 * Holds the match at time scale 0 while the settings window is open and gives the saved pace back
 * afterwards. Open and Close work on isOpen and resumeScale, and the back key and the window focus
 * both go through them. Each frame, update handles the key first, then the focus, and only then
 * looks after the pause, so a window opened or closed in this frame is already taken into account.
 */
#include "match/MatchSettings.h"

#include "profile/MenuSettings.h"
#include "navigation/Qel_MapManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"


void MatchSettings::describe(eng::TypeBuilder<MatchSettings>& b) {
    b.field("Window", &MatchSettings::Window)
        .field("HelpWindow", &MatchSettings::HelpWindow)
        .field("SoundLabel", &MatchSettings::SoundLabel)
        .field("SoundOnText", &MatchSettings::SoundOnText)
        .field("SoundOffText", &MatchSettings::SoundOffText)
        .field("isOpen", &MatchSettings::isOpen)
        .field("resumeScale", &MatchSettings::resumeScale)
        .operation("Open", &MatchSettings::Open)
        .operation("Close", &MatchSettings::Close)
        .operation("Menu", &MatchSettings::Menu)
        .operation("ToggleSound", &MatchSettings::ToggleSound);
}
ENG_REGISTER(MatchSettings)

void MatchSettings::start() {
    gm_ = scene().findComponent<Qel_GameManager>();
    map_ = scene().findComponent<Qel_MapManager>();
    if (auto* audio = eng::engine().audio()) audio->setMuted(!MenuSettings::SoundOn());
    ShowSound();
}

void MatchSettings::Open() {
    if (isOpen || (gm_ && gm_->isPlayerDead)) return;  // the game-over window has the screen
    isOpen = true;
    // Read before the scale becomes 0. The isOpen test above keeps a second Open from saving the
    // pause itself as the pace to return to.
    resumeScale = eng::engine().time().timeScale;
    eng::engine().setTimeScale(0);
    if (Window) Window->setActive(true);
    ShowSound();
}

void MatchSettings::Close() {
    if (!isOpen) return;
    isOpen = false;
    // The pace comes back first: the window's closing animation runs on game time.
    eng::engine().setTimeScale(resumeScale);
    // The manager hides the window only after its closing animation. isOpen is already false by
    // then, so update doesn't pause the match again meanwhile.
    if (gm_) gm_->Buttons("Close setting");
    else if (Window) Window->setActive(false);
}

void MatchSettings::Menu() {
    isOpen = false;
    // Uses 1 and not resumeScale, which can be 0 when a tutorial message had paused the match; the
    // fade would then never end.
    eng::engine().setTimeScale(1);
    if (gm_) gm_->Buttons("Main");
}

void MatchSettings::ToggleSound() {
    MenuSettings::SetSoundOn(!MenuSettings::SoundOn());
    ShowSound();
}

void MatchSettings::ShowSound() {
    if (SoundLabel) SoundLabel->setKey(MenuSettings::SoundOn() ? SoundOnText : SoundOffText);
}

void MatchSettings::Back() {
    if (HelpWindow && HelpWindow->activeInScene()) HelpWindow->setActive(false);
    else if (isOpen) Close();
    else if (map_ && map_->isOpenedMap) map_->CloseMap();
    else Open();
}

void MatchSettings::FollowWindowFocus() {
    auto* backend = eng::engine().backend();
    const bool focused = !backend || backend->focused();
    if (focused == hadFocus_) return;
    hadFocus_ = focused;
    if (!focused && !isOpen) {
        Open();
        // Open refuses once isPlayerDead is set, so the flag copies the result. Regained focus
        // then closes only a window that lost focus had opened.
        openedOnBlur_ = isOpen;
    } else if (focused && openedOnBlur_) {
        openedOnBlur_ = false;
        if (isOpen) Close();
    }
}

void MatchSettings::update() {
    const eng::Input& in = eng::engine().input();
    // B is the fighter's crouch in play; over the open window it is the gamepad's way back.
    if (in.backPressed() || (isOpen && in.gamepadDown("b"))) Back();
    FollowWindowFocus();
    if (!isOpen) return;
    // The window was hidden some other way (its own close button bound straight to the manager).
    if (Window && !Window->activeSelf()) {
        isOpen = false;
        eng::engine().setTimeScale(resumeScale);
        return;
    }
    const float now = eng::engine().time().timeScale;
    // If resumeScale is 0.45 and other code sets 1 during the pause, resumeScale becomes 1 and the
    // scale returns to 0.
    if (now != 0) {
        resumeScale = now;
        eng::engine().setTimeScale(0);
    }
}
