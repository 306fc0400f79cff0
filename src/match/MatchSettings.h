#pragma once
#include <string>

#include "match/Qel_GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class Qel_MapManager;

// The match's settings window: opening it (its button or the back key, Escape) pauses the match, and
// closing it (Resume or the back key again) lets the match run on at the pace it had. It offers sound
// on and off, the same setting as the menu's (MenuSettings).
//
// The pause is a time scale of 0. Whatever pace was running when the window opened comes back when it
// closes: a slow motion goes on slowly (its own wait counts game time, so it is not used up while the
// window is open), and a tutorial message that had paused the battle keeps it paused. Someone setting
// the pace while the window is open (a tutorial message closed under it, a slow motion ending) is
// remembered for the closing, and the match stays paused until then.
//
// The back key closes what is on top: the controls help over the window, an open full map, then the
// window; the gamepad's B closes the window too. A window that loses the keyboard's focus on the
// desktop (the player switched away) opens the window, so the match waits, and closes it again when
// the focus comes back.
class MatchSettings : public eng::Component {
    ENG_COMPONENT(MatchSettings)
public:
    static void describe(eng::TypeBuilder<MatchSettings>& b);

    eng::Ref<eng::Object> Window;     // the settings window (the match manager's SettingWindows)
    eng::Ref<eng::Object> HelpWindow; // the controls help, opened from the window
    eng::Ref<eng::Text> SoundLabel;   // the sound button's label
    std::string SoundOnText = "match.sound_on";  // text catalogue keys
    std::string SoundOffText = "match.sound_off";
    bool isOpen = false;
    float resumeScale = 1;            // the pace to go back to when the window closes

    void Open();
    void Close();
    // Leaves the match for the menu from the window: the fade before the menu runs on game time, so
    // the match runs again for it.
    void Menu();
    void ToggleSound();

    void start() override;
    void update() override;

private:
    void ShowSound();
    void Back();
    void FollowWindowFocus();
    bool hadFocus_ = true;
    bool openedOnBlur_ = false;
    eng::Ref<Qel_GameManager> gm_;
    eng::Ref<Qel_MapManager> map_;
};
