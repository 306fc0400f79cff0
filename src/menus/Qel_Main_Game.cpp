/*
 * Runs the menu scene: loads the profile, fills the page from it, moves between windows and leads
 * into a match. The profile is read in awake, since the start step already draws from it. Window
 * changes go through SwitchWindows, which swaps them behind the black panel and uses switching_ to
 * refuse a second change meanwhile. Play works in two stages: a routine closes the page and sets
 * isLoading, then update() fills the bar and starts the match routine once. Avatar changes save at
 * once, while the name and flag wait for the confirm button.
 */
#include "menus/Qel_Main_Game.h"

#include <algorithm>
#include <filesystem>

#include "menus/Qel_Shop_Manager.h"
#include "menus/SaveNotice.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "profile/DeveloperKeys.h"
#include "profile/Qel_GlobalData.h"
#include "profile/StoredKeys.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "platform/ui/TextCatalog.h"
#include "platform/ui/UiSystem.h"

using G = Qel_GlobalData;

ENG_REGISTER(Qel_Main_Game)

void Qel_Main_Game::describe(eng::TypeBuilder<Qel_Main_Game>& b) {
    b.field("isTest", &Qel_Main_Game::isTest)
        .field("StartLogoWindow", &Qel_Main_Game::StartLogoWindow)
        .field("CheckInternetWindow", &Qel_Main_Game::CheckInternetWindow)
        .field("StartMainWindow", &Qel_Main_Game::StartMainWindow)
        .field("MainWindow", &Qel_Main_Game::MainWindow)
        .field("SettingWindow", &Qel_Main_Game::SettingWindow)
        .field("SelectFlagWindow", &Qel_Main_Game::SelectFlagWindow)
        .field("SelectAvatarWindow", &Qel_Main_Game::SelectAvatarWindow)
        .field("ShopWindow", &Qel_Main_Game::ShopWindow)
        .field("LeaderboardWindow", &Qel_Main_Game::LeaderboardWindow)
        .field("MissionWindow", &Qel_Main_Game::MissionWindow)
        .field("RewardWindow", &Qel_Main_Game::RewardWindow)
        .field("NameInput", &Qel_Main_Game::NameInput)
        .field("FlagSelected", &Qel_Main_Game::FlagSelected)
        .field("AllFalgSprite", &Qel_Main_Game::AllFalgSprite)
        .field("FlagImageMain", &Qel_Main_Game::FlagImageMain)
        .field("NicknameMain", &Qel_Main_Game::NicknameMain)
        .field("LevelMain", &Qel_Main_Game::LevelMain)
        .field("CoinMain", &Qel_Main_Game::CoinMain)
        .field("CoinSelectAvatars", &Qel_Main_Game::CoinSelectAvatars)
        .field("GemsMain", &Qel_Main_Game::GemsMain)
        .field("ExpBar", &Qel_Main_Game::ExpBar)
        .field("LoadingBar", &Qel_Main_Game::LoadingBar)
        .field("MainAnim", &Qel_Main_Game::MainAnim)
        .field("LoadingAnim", &Qel_Main_Game::LoadingAnim)
        .field("AllAvatars", &Qel_Main_Game::AllAvatars)
        .field("AvatarsImage", &Qel_Main_Game::AvatarsImage)
        .field("AvatarGridImage", &Qel_Main_Game::AvatarGridImage)
        .field("dayManager", &Qel_Main_Game::dayManager)
        .field("BlackPanel", &Qel_Main_Game::BlackPanel)
        .field("EraseWindow", &Qel_Main_Game::EraseWindow)
        .field("numberFlag", &Qel_Main_Game::numberFlag)
        .field("isLoading", &Qel_Main_Game::isLoading)
        .field("avatarSelectedNumber", &Qel_Main_Game::avatarSelectedNumber)
        .field("priceAvatars", &Qel_Main_Game::priceAvatars)
        .field("levelAvatars", &Qel_Main_Game::levelAvatars)
        .operation("StartLoading", &Qel_Main_Game::StartLoading)
        .operation("OpenShop", &Qel_Main_Game::OpenShop)
        .operation("CloseShop", &Qel_Main_Game::CloseShop)
        .operation("OpenPurchaserCoin", &Qel_Main_Game::OpenPurchaserCoin)
        .operation("OpenPurchaserGem", &Qel_Main_Game::OpenPurchaserGem)
        .operation("OpenLeaderboard", &Qel_Main_Game::OpenLeaderboard)
        .operation("OpenMission", &Qel_Main_Game::OpenMission)
        .operation("OpenRewardChest", &Qel_Main_Game::OpenRewardChest)
        .operation("StartMain", &Qel_Main_Game::StartMain)
        .operation("OpenSelectedFlagWindow", &Qel_Main_Game::OpenSelectedFlagWindow)
        .operation("OpenSelectedAvatarWindow", &Qel_Main_Game::OpenSelectedAvatarWindow)
        .operation("SelectFlag", &Qel_Main_Game::SelectFlag)
        .operation("SelectAvatar", &Qel_Main_Game::SelectAvatar)
        .operation("OpenSetting", &Qel_Main_Game::OpenSetting)
        .operation("OpenEditorCharaters", &Qel_Main_Game::OpenEditorCharaters)
        .operation("InitAvatars", &Qel_Main_Game::InitAvatars)
        .operation("EraseAllData", &Qel_Main_Game::EraseAllData)
        .operation("CloseEraseQuestion", &Qel_Main_Game::CloseEraseQuestion);
}

namespace {

// Takes empty references too, so callers can pass windows the scene has not set.
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

// The scene file of a scene in the build list; the guided match may not be part of every build.
bool sceneAvailable(const std::string& name) {
    // Being in the build list is not enough; the file must also exist under the assets directory.
    auto& e = eng::engine();
    return e.buildIndexOf(name) >= 0 && std::filesystem::exists(e.assetsDir() / "scenes" / (name + ".json"));
}

}  // namespace

// ------------------------------------------------------------------ start-up

void Qel_Main_Game::awake() {
    // The frame rate is the window loop's (60 frames a second with vsync); there is nothing to set here.
    G::LoadTargets targets;
    // The load gets the addresses of this component's and the calendar's own fields. Without a
    // calendar its two targets stay unset.
    targets.avatarSelectedNumber = &avatarSelectedNumber;
    if (auto* daily = dayManager.get()) {
        targets.savedDate = &daily->savedDate;
        targets.openedDays = &daily->OpenedDays;
    }
    G::LoadProfile(targets);
    tutorial_ = scene().findComponent<Qel_TutorialManager>();
}

void Qel_Main_Game::start() {
    // Adds one on the first menu visit since launch and nothing on a return from a match: 7
    // becomes 8, then stays 8.
    G::Write(G::SessionCount, G::SessionCount + (G::isFirstGame ? 1 : 0));
    InitAvatars();
    // The logo routine reads G::isLoading, which is cleared further down; started after that, it
    // would open the loading overlay over the match's loading screen.
    if (!isTest) startRoutine(LogoCorountine());
    ShowFlag(FlagImageMain.get(), G::nameFlag);
    if (auto* t = NicknameMain.get()) t->text = G::Nickname;
    if (auto* t = LevelMain.get()) t->text = std::to_string(G::LevelPlayer);
    if (auto* bar = ExpBar.get()) bar->fillAmount = std::clamp(G::ExpPlayer, 0.f, 1.f);
    // A request to go straight into the next match: the main page is skipped and update() fills
    // the bar as after a tap on Play. It is cleared here so that it serves one visit only.
    if (G::isLoading) {
        show(MainWindow, false);
        if (auto* anim = LoadingAnim.get()) anim->object().setActive(true);
        isLoading = true;
        G::isLoading = false;
    }
    // Starts the pending choice at the saved flag, so confirming without picking another writes
    // the same one back.
    numberFlag = G::nameFlag;
    // Until the tutorial is finished the name field and the chosen flag keep what the scene gave
    // them.
    if (tutorial::finished()) {
        if (auto* field = NameInput.get()) field->setText(G::Nickname);
        ShowFlag(FlagSelected.get(), G::nameFlag);
    }
    RefreshTexts();
    // Once a session, before anything is played, the player hears that nothing will be kept. The
    // message box is the tutorial's while it runs; the log and stderr say it in every case.
    auto& engine = eng::engine();
    if (auto* t = tutorial_.get(); t && G::isFirstGame && tutorial::finished() && engine.hasStore() &&
                                   !engine.store().saving())
    {
        t->ShowMessage(eng::trf("store.not_saved", SaveNotice::Why(engine.store().notSavedCause())), 1);
    }
}

// On the first visit the logo stays for kLogoSeconds before the overlay opens over it; on a return
// the logo goes at once. When a match is to load directly, the overlay is not opened in either
// case.
eng::Routine Qel_Main_Game::LogoCorountine() {
    if (G::isFirstGame) {
        if (G::isLoading) {
            show(StartLogoWindow, false);
            co_return;
        }
        co_await eng::WaitSeconds{kLogoSeconds};
        show(CheckInternetWindow, true);  // the logo stays underneath until the overlay has played
        co_return;
    }
    show(StartLogoWindow, false);
    if (G::isLoading) co_return;
    show(CheckInternetWindow, true);
}

// Qel_LoadingManager starts this after its overlay has played. The page is active before the wait,
// so it is what shows as the black panel opens.
eng::Routine Qel_Main_Game::StartDaysCorountine() {
    show(MainWindow, true);
    co_await eng::WaitSeconds{kFadeSeconds};
    // The calendar never opens over a message the player is reading (a second copy's not-saving notice
    // comes up before it): it opens once the box is closed.
    while (MessageBoxShown()) co_await eng::NextFrame{};
    if (auto* daily = dayManager.get()) daily->ShowReward();
}

bool Qel_Main_Game::MessageBoxShown() const {
    const Qel_TutorialManager* box = tutorial_.get();
    // A scene without the box, or a box without its object, counts as not showing, so the
    // calendar's wait cannot hang on it.
    return box && box->TutorialObj && box->TutorialObj->activeInScene();
}

// ------------------------------------------------------------------ every frame

void Qel_Main_Game::update() {
    // The bar stays full on the frames after it fills; without matchStarting_ each of them would
    // start another match routine.
    if (isLoading && !matchStarting_) {
        eng::Image* bar = LoadingBar.get();
        // Without a bar the fill counts as complete, and the match starts on this frame.
        float fill = 1;
        if (bar) {
            // Half the bar a second, so an empty bar takes two seconds; a frame of 0.02 seconds
            // adds 0.01.
            bar->fillAmount = std::min(1.f, bar->fillAmount + 0.5f * eng::engine().time().deltaTime);
            fill = bar->fillAmount;
        }
        if (fill >= 1) {
            matchStarting_ = true;
            startRoutine(MatchStartCorountine());
        }
    }
    // The balances are polled each frame, so whatever changes coins or gems need not tell the
    // menu.
    RefreshTexts();
    if (DeveloperKeys::Pressed(scene(), "d")) AskEraseAllData();
}

void Qel_Main_Game::RefreshTexts() {
    std::string coins = std::to_string(G::Coin);
    // The text is set only when it differs, so an unchanged balance leaves the label untouched.
    if (auto* t = CoinMain.get(); t && t->text != coins) t->text = coins;
    if (auto* t = CoinSelectAvatars.get(); t && t->text != coins) t->text = coins;
    std::string gems = std::to_string(G::Diamond);
    if (auto* t = GemsMain.get(); t && t->text != gems) t->text = gems;
}

// The developer's erase-all: Ctrl+Shift+D, only in a run with developer keys, and even then it only
// asks; the question's YES erases.
void Qel_Main_Game::AskEraseAllData() {
    if (EraseWindow) show(EraseWindow, true);
}

void Qel_Main_Game::EraseAllData() {
    // Only from the question: no other way in (a stray operation, a script) wipes a player's progress.
    if (!EraseWindow || !EraseWindow->activeInScene()) return;
    show(EraseWindow, false);
    auto& e = eng::engine();
    // A run without a store still goes on to reset the values in memory.
    if (e.hasStore()) e.store().eraseAll();
    eng::log().write("Delete all data");
    // The profile's values are static and outlive the scene, so they must be reset before the
    // reload; clearing the store alone would leave the old ones in memory.
    G::ResetToDefaults();
    e.loadScene(scene().name());
}

void Qel_Main_Game::CloseEraseQuestion() {
    if (EraseWindow) show(EraseWindow, false);
}

// ------------------------------------------------------------------ Play

void Qel_Main_Game::StartLoading() {
    // Refuses a second tap at every stage: while the page closes (switching_), while the bar fills
    // (isLoading) and once the match routine runs (matchStarting_).
    if (isLoading || matchStarting_ || switching_) return;
    startRoutine(StartLoadingCorountine());
}

eng::Routine Qel_Main_Game::StartLoadingCorountine() {
    BlockTaps(true);  // the page closes: none of its buttons may open a window over the loading screen
    if (auto* anim = MainAnim.get()) anim->play("Close");
    co_await eng::WaitSeconds{kFadeSeconds};
    if (auto* anim = LoadingAnim.get()) anim->object().setActive(true);
    // Set only after the fade, so the bar begins to fill once its screen is up, and before the
    // taps are released, so StartLoading() has no moment in which it would accept another tap.
    isLoading = true;
    BlockTaps(false);
}

// Goes to the match once the tutorial is finished, otherwise to the guided match if that is on and
// present. The fallback undoes each step that led here.
eng::Routine Qel_Main_Game::MatchStartCorountine() {
    if (auto* panel = BlackPanel.get()) panel->play("Close");
    co_await eng::WaitSeconds{kFadeSeconds};
    auto& e = eng::engine();
    if (tutorial::finished()) {
        e.loadScene("Game");
    } else if (tutorial::guidedMatch()) {
        if (sceneAvailable("Tutorial")) {
            e.loadScene("Tutorial");
            co_return;
        }
        // Without the guided match in the build, the menu comes back instead of failing to load it.
        eng::log().write("The guided match is not in this build; skip the tutorial to play");
        if (auto* panel = BlackPanel.get()) panel->play("Open");
        if (auto* anim = LoadingAnim.get()) anim->object().setActive(false);
        // A bar left full would send the next Play into this routine at once.
        if (auto* bar = LoadingBar.get()) bar->fillAmount = 0;
        show(MainWindow, true);
        if (auto* anim = MainAnim.get()) anim->play("Open");
        // With both flags down update() stops driving the bar and StartLoading() accepts a tap
        // again.
        isLoading = false;
        matchStarting_ = false;
    }
}

// ------------------------------------------------------------------ windows behind the fade

void Qel_Main_Game::SwitchWindows(std::vector<eng::Ref<eng::Object>> hide, std::vector<eng::Ref<eng::Object>> showing,
                                  std::function<void()> then) {
    // One switch at a time: a second tap while the screen goes dark would open a second window.
    if (switching_) return;
    // The lists and the callback are moved on, as the routine needs them long after this call has
    // returned.
    startRoutine(FadeCorountine(std::move(hide), std::move(showing), std::move(then)));
}

void Qel_Main_Game::BlockTaps(bool on) {
    // Set even when there is no panel or image, so SwitchWindows() and StartLoading() refuse on
    // the flag alone.
    switching_ = on;
    // While the screen goes dark the fade panel takes every tap, so nothing under it can be pressed.
    if (auto* panel = BlackPanel.get())
        if (auto* image = panel->getComponent<eng::Image>()) image->raycastTarget = on;
}

// The parameters are taken by value so that they live in the routine across its wait; references
// would point at arguments that are gone by then.
eng::Routine Qel_Main_Game::FadeCorountine(std::vector<eng::Ref<eng::Object>> hide,
                                           std::vector<eng::Ref<eng::Object>> showing, std::function<void()> then) {
    BlockTaps(true);
    if (auto* panel = BlackPanel.get()) panel->play("Close");
    // While the screen goes dark, what the new windows draw is made, so they open smoothly.
    for (auto& o : showing)
        if (eng::Object* w = o.get()) scene().system<eng::UiSystem>().prepare(*w);
    co_await eng::WaitSeconds{kFadeSeconds};
    // Hiding comes before showing, so a window named in both lists ends up shown.
    for (auto& o : hide) show(o, false);
    for (auto& o : showing) show(o, true);
    if (auto* panel = BlackPanel.get()) panel->play("Open");
    BlockTaps(false);
    // Runs last, with the new windows active and switching_ down, so the callback can work on an
    // open window or even start another switch.
    if (then) then();
}

void Qel_Main_Game::OpenShopTab(int tab) {
    // The shop window's own controller switches its tabs.
    auto* shop = ShopWindow ? ShopWindow->getComponent<Qel_Shop_Manager>() : nullptr;
    // Does nothing when the shop window is unset or carries no Qel_Shop_Manager.
    if (shop) shop->SelectWindow(tab);
}

// The three ways into the shop differ only in the tab chosen after the swap: 0 here, 1 for coins,
// 2 for gems.
void Qel_Main_Game::OpenShop() {
    SwitchWindows({MainWindow}, {ShopWindow}, [this] { OpenShopTab(0); });
}
void Qel_Main_Game::OpenPurchaserCoin() {
    SwitchWindows({MainWindow}, {ShopWindow}, [this] { OpenShopTab(1); });
}
void Qel_Main_Game::OpenPurchaserGem() {
    SwitchWindows({MainWindow}, {ShopWindow}, [this] { OpenShopTab(2); });
}
void Qel_Main_Game::CloseShop() { SwitchWindows({ShopWindow}, {MainWindow}); }

void Qel_Main_Game::OpenLeaderboard(bool isOpen) {
    if (isOpen)
        SwitchWindows({MainWindow}, {LeaderboardWindow});
    else
        SwitchWindows({LeaderboardWindow}, {MainWindow});
}

void Qel_Main_Game::OpenMission(bool isOpen) {
    if (isOpen) {
        SwitchWindows({MainWindow}, {MissionWindow});
        return;
    }
    // Closing the missions is what moves the tour on from OpenTasks. The first of OtherObj is the
    // dimming layer that MenuTourSteps laid under the highlighted button; it has to go, or it
    // would stay over the main page.
    if (auto* t = tutorial_.get(); tutorial::at(t, tutorial::OpenTasks)) {
        t->ShowMessage(eng::tr("tutorial.shop"), 1);
        if (!t->OtherObj.empty()) show(t->OtherObj[0], false);
        tutorial::moveTo(t, tutorial::Shop);
    }
    SwitchWindows({MissionWindow}, {MainWindow});
}

void Qel_Main_Game::OpenRewardChest(bool isOpen) {
    if (isOpen) {
        SwitchWindows({MainWindow}, {RewardWindow});
        return;
    }
    // The same hand-over one stage earlier: closing the rewards leads to ShowTasks, from where
    // closing the message highlights the next button.
    if (auto* t = tutorial_.get(); tutorial::at(t, tutorial::OpenRewards)) {
        t->ShowMessage(eng::tr("tutorial.tasks"), 1);
        if (!t->OtherObj.empty()) show(t->OtherObj[0], false);
        tutorial::moveTo(t, tutorial::ShowTasks);
    }
    SwitchWindows({RewardWindow}, {MainWindow});
}

// ------------------------------------------------------------------ profile editor and settings

void Qel_Main_Game::OpenEditorCharaters(std::string) {
    // The argument plays no part. Both windows are hidden because the editor opens from either:
    // the tour calls this from the main page, for one.
    SwitchWindows({SettingWindow, MainWindow}, {StartMainWindow});
}

void Qel_Main_Game::OpenSelectedFlagWindow(bool open) {
    if (open)
        SwitchWindows({StartMainWindow}, {SelectFlagWindow});
    else
        SwitchWindows({SelectFlagWindow}, {StartMainWindow});
}

void Qel_Main_Game::OpenSelectedAvatarWindow(bool open) {
    if (open)
        SwitchWindows({StartMainWindow}, {SelectAvatarWindow});
    else
        SwitchWindows({SelectAvatarWindow}, {StartMainWindow});
}

void Qel_Main_Game::OpenSetting(bool isOpen) {
    if (isOpen)
        SwitchWindows({MainWindow}, {SettingWindow});
    else
        SwitchWindows({SettingWindow}, {MainWindow});
}

void Qel_Main_Game::ShowFlag(eng::Image* image, const std::string& code) {
    // A flag's saved code is also its picture's name, so setting the name is all it takes.
    if (image) image->picture.name = code;
}

void Qel_Main_Game::SelectFlag(eng::Ref<eng::Object> image) {
    auto* shown = image ? image->getComponent<eng::Image>() : nullptr;
    if (!shown) return;
    // The tapped picture counts only if its name is in the list of flags; any other leaves the
    // choice and the window as they are.
    auto it = std::find_if(AllFalgSprite.begin(), AllFalgSprite.end(),
                           [&](const eng::Picture& p) { return p.name == shown->picture.name; });
    if (it == AllFalgSprite.end()) return;
    ShowFlag(FlagSelected.get(), it->name);
    ShowFlag(FlagImageMain.get(), it->name);
    // The pictures change now, but the profile's flag is written only by ConfirmCorountine(), from
    // this field.
    numberFlag = it->name;
    OpenSelectedFlagWindow(false);
}

void Qel_Main_Game::ChooseAvatar(int number) {
    avatarSelectedNumber = number;
    // Saved under its own key at once, unlike the name and flag.
    G::SaveInt(keys::avatarSelectedNumber, number);
    for (auto& img : AvatarsImage)
        if (auto* i = img.get(); i && number < static_cast<int>(AllAvatars.size())) i->picture = AllAvatars[number];
    // Exactly the chosen cell's own image is enabled, which is how the grid marks the choice.
    for (size_t i = 0; i < AvatarGridImage.size(); ++i)
        if (auto* cell = AvatarGridImage[i].get()) cell->setEnabled(static_cast<int>(i) == number);
}

void Qel_Main_Game::SelectAvatar(int number) {
    // The price list sets how many avatars there are. levelAvatars and G::isOpenedAvatars are read
    // with the same index, so they must be at least as long.
    if (number < 0 || number >= static_cast<int>(priceAvatars.size())) return;
    if (G::LevelPlayer >= levelAvatars[number]) {
        // Holds the ownership, the choice and the payment together as one change to the profile,
        // up to the end of this block.
        G::Transaction whole;
        // An owned avatar is chosen without paying again. Otherwise a price of 500 with 700 coins
        // leaves 200, and with 499 coins nothing changes.
        if (G::isOpenedAvatars[number] == 1) {
            ChooseAvatar(number);
        } else if (G::Coin >= priceAvatars[number]) {
            G::Write(G::isOpenedAvatars, number, 1);
            ChooseAvatar(number);
            if (number < static_cast<int>(AvatarGridImage.size()))
                if (auto* cell = AvatarGridImage[number].get())
                    if (auto* price = cell->object().child(1)) price->setActive(false);
            G::Write(G::Coin, G::Coin - priceAvatars[number]);
        }
    }
    // Runs after a refusal as well; it only redraws the grid from the current state.
    InitAvatars();
}

void Qel_Main_Game::InitAvatars() {
    int chosen = avatarSelectedNumber;
    // A saved number outside the list leaves the pictures as the scene set them.
    if (chosen >= 0 && chosen < static_cast<int>(AllAvatars.size()))
        for (auto& img : AvatarsImage)
            if (auto* i = img.get()) i->picture = AllAvatars[chosen];
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
    for (size_t i = 0; i < AvatarGridImage.size(); ++i) {
        auto* cell = AvatarGridImage[i].get();
        if (!cell) continue;
        cell->setEnabled(static_cast<int>(i) == chosen);
        auto* picture = cell->object().child(0) ? cell->object().child(0)->getComponent<eng::Image>() : nullptr;
        // A cell beyond the price list counts as neither owned nor within reach: it turns grey and
        // shows no lock and no price.
        bool known = i < priceAvatars.size();
        bool owned = known && G::isOpenedAvatars[i] == 1;
        bool levelOk = known && G::LevelPlayer >= levelAvatars[i];
        // Full colour needs both the level and ownership; an avatar that could be bought now is
        // still grey.
        if (picture) picture->color = levelOk && owned ? eng::Color::white() : grey;
        auto* price = cell->object().child(1);
        // Below its level an avatar shows a lock and the level to reach, never a price it cannot be
        // bought for yet; once the level is reached it shows its price until owned.
        if (auto* lock = cell->object().findChild("Lock")) lock->setActive(known && !levelOk);
        // From index 3 on the price goes once the avatar is owned; the first three keep this child
        // shown, owned or not, while their level is reached.
        if (price) price->setActive(levelOk && !(owned && i > 2));
    }
}

void Qel_Main_Game::StartMain() {
    auto* field = NameInput.get();
    if (!field) return;
    // A name of nothing but spaces counts as empty.
    if (field->text.find_first_not_of(" \t") == std::string::npos) return;
    // The tour's message is asked for right after, without waiting for the fade to end.
    startRoutine(ConfirmCorountine());
    if (auto* t = tutorial_.get(); tutorial::stepIs(t, tutorial::Ready))
        t->ShowMessage(eng::tr("tutorial.ready"), 1);
}

eng::Routine Qel_Main_Game::ConfirmCorountine() {
    {
        // The inner block ends the transaction before the first wait; left open across it, the
        // transaction would still be running while other code writes to the profile.
        G::Transaction whole;
        // The name is kept as typed, with any spaces at its ends.
        G::Write(G::Nickname, NameInput ? NameInput->text : G::Nickname);
        G::Write(G::nameFlag, numberFlag);
    }
    if (auto* t = NicknameMain.get()) t->text = G::Nickname;
    if (auto* panel = BlackPanel.get()) panel->play("Close");
    co_await eng::WaitSeconds{kFadeSeconds};
    // The windows change only after the wait, behind the closed panel.
    show(StartMainWindow, false);
    show(MainWindow, true);
    if (auto* panel = BlackPanel.get()) panel->play("Open");
    InitAvatars();
    co_await eng::WaitSeconds{kFadeSeconds};
    // The second wait lets the main page come into view before the calendar is asked for.
    if (auto* daily = dayManager.get()) daily->ShowReward();
}
