/*
 * Takes the menu from its loading overlay to the main page, by one of two ways that G::isFirstGame
 * chooses. On the first visit the window's animation event starts the continue routine, which
 * swaps the windows behind the black panel and hands the daily reward over to the menu. On later
 * visits start() opens the main page itself and the event finds no showing window to act on.
 */
#include "menus/Qel_LoadingManager.h"

#include "menus/Qel_Main_Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "platform/ui/TextCatalog.h"

using G = Qel_GlobalData;

ENG_REGISTER(Qel_LoadingManager)

void Qel_LoadingManager::describe(eng::TypeBuilder<Qel_LoadingManager>& b) {
    b.field("StartLogo", &Qel_LoadingManager::StartLogo)
        .field("LoadingWindow", &Qel_LoadingManager::LoadingWindow)
        .field("BlackPanel", &Qel_LoadingManager::BlackPanel)
        .field("mManager", &Qel_LoadingManager::mManager)
        .operation("LoadingWindowPlayed", &Qel_LoadingManager::LoadingWindowPlayed)
        .operation("RestartButton", &Qel_LoadingManager::RestartButton);
}

// The overlay is shown by the menu's start step and starts on the next frame; on a return from a
// match its loading window must not be drawn in the frame between.
void Qel_LoadingManager::awake() {
    if (!G::isFirstGame)
        if (auto* w = LoadingWindow.get()) w->setActive(false);
}

void Qel_LoadingManager::start() {
    // The menu found in the scene replaces whatever the field held.
    mManager = scene().findComponent<Qel_Main_Game>();
    if (!G::isFirstGame) {
        if (auto* w = LoadingWindow.get()) w->setActive(false);
        if (mManager && mManager->MainWindow) mManager->MainWindow->setActive(true);
        return;
    }
    // Qel_Main_Game's start step reads this flag to count the session, so that step must come
    // before the flag is cleared.
    G::isFirstGame = false;
}

void Qel_LoadingManager::LoadingWindowPlayed() {
    // Only a loading window that is showing has played; the continue routine runs once.
    auto* w = LoadingWindow.get();
    if (continued_ || !w || !w->activeInScene()) return;
    continued_ = true;
    startRoutine(ContinueGameCorountine());
}

eng::Routine Qel_LoadingManager::ContinueGameCorountine() {
    if (auto* panel = BlackPanel.get()) panel->play("Close");
    // Gives the black panel half a second to cover the screen before the windows change behind it.
    co_await eng::WaitSeconds{0.5f};
    if (auto* panel = BlackPanel.get()) panel->play("Open");
    if (auto* w = LoadingWindow.get()) w->setActive(false);
    if (auto* logo = StartLogo.get()) logo->setActive(false);
    Qel_Main_Game* menu = mManager.get();
    // The menu's routine holds the calendar back while the message box is showing, so the welcome
    // text below and the calendar do not cover each other.
    if (menu) menu->startRoutine(menu->StartDaysCorountine());
    if (G::isFirstStart == 1 && tutorial::guidedMatch() && tutorial::guidedMatchAhead()) {
        if (menu && menu->MainWindow) menu->MainWindow->setActive(true);
        if (auto* box = scene().findComponent<Qel_TutorialManager>())
            box->ShowMessage(eng::tr("tutorial.welcome"), 0.5f);
    }
}

void Qel_LoadingManager::RestartButton() { startRoutine(RestartCorountine()); }

eng::Routine Qel_LoadingManager::RestartCorountine() {
    if (auto* panel = BlackPanel.get()) panel->play("Close");
    co_await eng::WaitSeconds{0.4f};
    // Loading the scene by its own name builds the menu afresh.
    eng::engine().loadScene(scene().name());
}
