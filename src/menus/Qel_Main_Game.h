#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tutorial/Qel_TutorialManager.h"
#include "progression/Qel_DayliReward.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The menu scene's controller: loads the profile, runs the start-up (logo, loading overlay, daily
// reward), keeps the coin, gem, level and experience displays current, switches the menu's windows
// behind the black fade panel and starts a match after the loading bar. Also the profile editor's
// operations: name, flag and avatar.
class Qel_Main_Game : public eng::Component {
    ENG_COMPONENT(Qel_Main_Game)
public:
    static void describe(eng::TypeBuilder<Qel_Main_Game>& b);

    bool isTest = false;
    eng::Ref<eng::Object> StartLogoWindow;
    eng::Ref<eng::Object> CheckInternetWindow;
    eng::Ref<eng::Object> StartMainWindow;
    eng::Ref<eng::Object> MainWindow;
    eng::Ref<eng::Object> SettingWindow;
    eng::Ref<eng::Object> SelectFlagWindow;
    eng::Ref<eng::Object> SelectAvatarWindow;
    eng::Ref<eng::Object> ShopWindow;
    eng::Ref<eng::Object> LeaderboardWindow;
    eng::Ref<eng::Object> MissionWindow;
    eng::Ref<eng::Object> RewardWindow;
    eng::Ref<eng::InputField> NameInput;
    eng::Ref<eng::Image> FlagSelected;
    std::vector<eng::Picture> AllFalgSprite;
    eng::Ref<eng::Image> FlagImageMain;
    eng::Ref<eng::Text> NicknameMain;
    eng::Ref<eng::Text> LevelMain;
    eng::Ref<eng::Text> CoinMain;
    eng::Ref<eng::Text> CoinSelectAvatars;
    eng::Ref<eng::Text> GemsMain;
    eng::Ref<eng::Image> ExpBar;
    eng::Ref<eng::Image> LoadingBar;
    eng::Ref<eng::Animator> MainAnim;
    eng::Ref<eng::Animator> LoadingAnim;
    std::vector<eng::Picture> AllAvatars;
    std::vector<eng::Ref<eng::Image>> AvatarsImage;
    std::vector<eng::Ref<eng::Image>> AvatarGridImage;
    eng::Ref<Qel_DayliReward> dayManager;
    eng::Ref<eng::Animator> BlackPanel;
    // The developer's erase-all question (shown by Ctrl+Shift+D in a run with developer keys).
    eng::Ref<eng::Object> EraseWindow;

    std::string numberFlag = "us";
    bool isLoading = false;
    int avatarSelectedNumber = 0;
    std::array<int, 7> priceAvatars{0, 0, 0, 250, 350, 650, 1000};
    std::array<int, 7> levelAvatars{1, 5, 10, 15, 20, 25, 30};

    // Buttons of the main page.
    void StartLoading();
    void OpenShop();
    void CloseShop();
    void OpenPurchaserCoin();
    void OpenPurchaserGem();
    void OpenLeaderboard(bool isOpen);
    void OpenMission(bool isOpen);
    void OpenRewardChest(bool isOpen);
    // Profile editor and settings.
    void StartMain();
    void OpenSelectedFlagWindow(bool open);
    void OpenSelectedAvatarWindow(bool open);
    void SelectFlag(eng::Ref<eng::Object> image);
    void SelectAvatar(int number);
    void OpenSetting(bool isOpen);
    void OpenEditorCharaters(std::string name_screen);
    void InitAvatars();
    // The daily start routine: main page, then the daily reward when one is due.
    eng::Routine StartDaysCorountine();
    // The erase-all question's YES (only while it is shown) and NO.
    void EraseAllData();
    void CloseEraseQuestion();

    void awake() override;
    void start() override;
    void update() override;

    // Seconds the launch logo shows before the loading overlay.
    static constexpr float kLogoSeconds = 2.75f;
    static constexpr float kFadeSeconds = 0.5f;

private:
    eng::Routine LogoCorountine();
    eng::Routine StartLoadingCorountine();
    eng::Routine MatchStartCorountine();
    eng::Routine FadeCorountine(std::vector<eng::Ref<eng::Object>> hide, std::vector<eng::Ref<eng::Object>> show,
                                std::function<void()> then);
    eng::Routine ConfirmCorountine();
    void SwitchWindows(std::vector<eng::Ref<eng::Object>> hide, std::vector<eng::Ref<eng::Object>> show,
                       std::function<void()> then = {});
    void OpenShopTab(int tab);
    void ChooseAvatar(int number);
    void RefreshTexts();
    void ShowFlag(eng::Image* image, const std::string& code);
    void AskEraseAllData();

    void BlockTaps(bool on);
    bool MessageBoxShown() const;

    eng::Ref<Qel_TutorialManager> tutorial_;
    bool matchStarting_ = false;
    bool switching_ = false;  // a window switch is under way (the screen is going dark)
};
