/*
 * Shows the player's name and flag from Qel_GlobalData and the sound and fullscreen state from
 * MenuSettings, which holds the real values. Each of those two switches flips its setting first
 * and then calls ShowSwitches, which reads both settings back, so label and tint follow what was
 * stored. The panel itself remembers only the fullscreen value it last drew.
 */
#include "menus/Qel_Setting_Main_Manager.h"

#include "profile/MenuSettings.h"
#include "menus/Qel_Main_Game.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"

ENG_REGISTER(Qel_Setting_Main_Manager)

void Qel_Setting_Main_Manager::describe(eng::TypeBuilder<Qel_Setting_Main_Manager>& b) {
    b.field("NickName", &Qel_Setting_Main_Manager::NickName)
        .field("FlagImage", &Qel_Setting_Main_Manager::FlagImage)
        .field("mManager", &Qel_Setting_Main_Manager::mManager)
        .field("SoundState", &Qel_Setting_Main_Manager::SoundState)
        .field("SoundSwitch", &Qel_Setting_Main_Manager::SoundSwitch)
        .field("FullscreenState", &Qel_Setting_Main_Manager::FullscreenState)
        .field("FullscreenSwitch", &Qel_Setting_Main_Manager::FullscreenSwitch)
        .operation("SwitchSound", &Qel_Setting_Main_Manager::SwitchSound)
        .operation("SwitchFullscreen", &Qel_Setting_Main_Manager::SwitchFullscreen)
        .operation("SwitchLanguage", &Qel_Setting_Main_Manager::SwitchLanguage);
}

void Qel_Setting_Main_Manager::onEnable() {
    if (!mManager) mManager = scene().findComponent<Qel_Main_Game>();
    if (auto* t = NickName.get()) t->text = Qel_GlobalData::Nickname;
    // The flag is chosen by picture name, taken from the profile. Name and flag are read only
    // here, so a change made while the panel stays enabled appears at the next enabling.
    if (auto* f = FlagImage.get()) f->picture.name = Qel_GlobalData::nameFlag;
    ShowSwitches();
}

void Qel_Setting_Main_Manager::update() {
    // Redraws only on a frame where the mode differs from the one last drawn; ShowSwitches stores
    // the new value, which ends the difference.
    if (MenuSettings::Fullscreen() != shownFullscreen_) ShowSwitches();
}

void Qel_Setting_Main_Manager::SwitchSound() {
    MenuSettings::SetSoundOn(!MenuSettings::SoundOn());
    ShowSwitches();
}

void Qel_Setting_Main_Manager::SwitchFullscreen() {
    MenuSettings::SetFullscreen(!MenuSettings::Fullscreen());
    ShowSwitches();
}

void Qel_Setting_Main_Manager::SwitchLanguage() { MenuSettings::SetLanguage(MenuSettings::NextLanguage()); }

void Qel_Setting_Main_Manager::ShowSwitches() {
    const eng::Color on{0.35f, 0.82f, 0.42f, 1}, off{0.62f, 0.64f, 0.70f, 1};
    // Label and knob are each optional, so a switch missing one still updates the other.
    auto showSwitch = [&](eng::Text* label, eng::Image* knob, bool state) {
        if (label) label->setKey(state ? "common.on" : "common.off");
        if (knob) knob->color = state ? on : off;
    };
    showSwitch(SoundState.get(), SoundSwitch.get(), MenuSettings::SoundOn());
    shownFullscreen_ = MenuSettings::Fullscreen();
    showSwitch(FullscreenState.get(), FullscreenSwitch.get(), shownFullscreen_);
}
