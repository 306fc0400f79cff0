#pragma once
#include "menus/Qel_Main_Game.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The settings panel: shows the current name and flag each time it opens, and the two device
// switches, sound effects and fullscreen, with their state (on/off) and tint, and the language,
// which each tap moves to the next one the game speaks.
class Qel_Setting_Main_Manager : public eng::Component {
    ENG_COMPONENT(Qel_Setting_Main_Manager)
public:
    static void describe(eng::TypeBuilder<Qel_Setting_Main_Manager>& b);

    eng::Ref<eng::Text> NickName;
    eng::Ref<eng::Image> FlagImage;
    eng::Ref<Qel_Main_Game> mManager;
    eng::Ref<eng::Text> SoundState;
    eng::Ref<eng::Image> SoundSwitch;
    eng::Ref<eng::Text> FullscreenState;
    eng::Ref<eng::Image> FullscreenSwitch;

    void onEnable() override;
    // F11 changes the screen mode while the panel is open: the switch follows it.
    void update() override;
    void SwitchSound();
    void SwitchFullscreen();
    void SwitchLanguage();

private:
    void ShowSwitches();

    bool shownFullscreen_ = false;
};
