/*
 * Shows the stored profile on the start screen and leads into a match. The profile is loaded in
 * awake, before start and update fill the labels from it, and update fills them again each frame.
 * The Play button and a full loading bar both end in Play, where started_ keeps a second call from
 * starting another fade and scene change.
 */
#include "menus/StartScreen.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "profile/Qel_GlobalData.h"

void StartScreen::describe(eng::TypeBuilder<StartScreen>& b) {
    b.field("BlackPanel", &StartScreen::BlackPanel)
        .field("NicknameText", &StartScreen::NicknameText)
        .field("LevelText", &StartScreen::LevelText)
        .field("CoinText", &StartScreen::CoinText)
        .field("HintText", &StartScreen::HintText)
        .field("FlagImage", &StartScreen::FlagImage)
        .field("LoadingBar", &StartScreen::LoadingBar)
        .field("LoadingScreen", &StartScreen::LoadingScreen)
        .field("loadingRate", &StartScreen::loadingRate)
        .field("isLoading", &StartScreen::isLoading)
        .operation("Play", &StartScreen::Play)
        .operation("SkipTutorial", &StartScreen::SkipTutorial);
}

// Each visit of the menu reads the profile back from the store.
void StartScreen::awake() { Qel_GlobalData::LoadProfile(); }

void StartScreen::start() {
    Refresh();
    if (Qel_GlobalData::isLoading) {
        // The flag is used up here, so a later visit to the menu does not start a match unless it
        // is set again.
        Qel_GlobalData::isLoading = false;
        if (LoadingScreen) LoadingScreen->setActive(true);
        if (LoadingBar) LoadingBar->fillAmount = 0;
        isLoading = true;
    }
}

void StartScreen::update() {
    if (isLoading && LoadingBar && !started_) {
        // At the default rate of 0.5 the bar fills in two seconds: a frame of 0.02 s adds 0.01.
        LoadingBar->fillAmount = std::min(1.0f, LoadingBar->fillAmount + loadingRate * eng::engine().time().deltaTime);
        if (LoadingBar->fillAmount >= 1) Play();
    } else if (isLoading && !LoadingBar && !started_) {
        Play();
    }
    Refresh();
}

// The guided match ships as its own scene; until it does, Play asks the player to skip it.
static bool tutorialBuilt() {
    // Looks on the disk at each call, and Refresh calls it every frame while there is a hint to
    // fill and the stage is 2 or lower.
    return std::filesystem::exists(eng::engine().assetsDir() / "scenes" / "Tutorial.json");
}

void StartScreen::Refresh() {
    if (NicknameText) NicknameText->text = Qel_GlobalData::Nickname;
    if (LevelText) LevelText->text = "Level " + std::to_string(Qel_GlobalData::LevelPlayer);
    if (CoinText) CoinText->text = std::to_string(Qel_GlobalData::Coin);
    if (FlagImage) FlagImage->picture.name = Qel_GlobalData::nameFlag;
    if (!HintText) return;
    if (Qel_GlobalData::TutorialStage > 2) HintText->text = "Tap Play to land on the island";
    else if (tutorialBuilt()) HintText->text = "The guided first match awaits";
    else HintText->text = "Tap Skip tutorial to play now";
}

void StartScreen::Play() {
    if (started_) return;
    started_ = true;
    startRoutine(MatchStartCorountine());
}

// The stage is set in memory for this visit and also saved, since awake reads the profile back on
// the next one.
void StartScreen::SkipTutorial() {
    Qel_GlobalData::TutorialStage = 3;
    Qel_GlobalData::SaveInt("TutorialStage", 3);
    Refresh();
}

eng::Routine StartScreen::MatchStartCorountine() {
    if (BlackPanel) BlackPanel->play("Close");
    co_await eng::WaitSeconds{0.5f};
    auto& e = eng::engine();
    if (Qel_GlobalData::TutorialStage > 2) {
        e.loadScene("Game");
    } else if (Qel_GlobalData::TutorialStage == 0) {
        if (tutorialBuilt()) {
            e.loadScene("Tutorial");
        } else {
            eng::log().write("The guided match is not in this build; skip the tutorial to play");
            if (BlackPanel) BlackPanel->play("Open");
            // Releases Play again, so the player can skip the tutorial and then press it.
            started_ = false;
        }
    }
}

ENG_REGISTER(StartScreen)
