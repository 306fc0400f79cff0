#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "profile/Qel_GlobalData.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// The real menu on a returning player's store, driven as a player does: taps and keys.
class BackKeyTest : public ProfileFixture {
protected:
    void openMenu(const std::vector<std::pair<std::string, int>>& keys = {}) {
        store().setInt("TutorialStage", 3);
        store().setInt("OpenedDays0", 1);  // today's calendar day is taken: nothing opens by itself
        for (auto& [k, v] : keys) store().setInt(k, v);
        eng::engine().readBuildList();
        eng::engine().loadSceneNow("Main");
        frames(420);  // the logo and the loading window
    }
    eng::Object& at(const std::string& path) {
        eng::Object* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInScene(); }
    bool tap(const std::string& path) {
        bool ok = eng::tapObject(at(path));
        frames(1);
        return ok;
    }
    void key(const std::string& name) {
        eng::engine().input().push({eng::InputEvent::Kind::KeyDown, 0, 0, 0, name});
        frames(1);
        eng::engine().input().push({eng::InputEvent::Kind::KeyUp, 0, 0, 0, name});
        frames(1);
    }
    // Whether the object is what a finger at its centre touches: nothing is drawn over it.
    bool onTop(const std::string& path) {
        auto& ui = scene().system<eng::UiSystem>();
        ui.layout();
        auto c = eng::screenCentreFraction(at(path));
        if (!c) return false;
        eng::Object* hit = ui.raycast({c->x * 1280, c->y * 720});
        return hit && (hit == &at(path) || hit->isDescendantOf(at(path)));
    }
};

// One case per window of the menu: the way in, and what the back key leaves on the screen.
TEST_F(BackKeyTest, TheBackKeyClosesEveryWindowOfTheMenu) {
    struct Case {
        const char* window;
        std::vector<std::pair<std::string, int>> keys;  // store keys before the menu starts
        std::vector<const char*> wayIn;                 // taps, each followed by the fade
        const char* after;                              // shown once the window is closed
    };
    const std::string page = "Canvas/MainWindow";
    const Case cases[] = {
        {"Canvas/ShopWindow", {}, {"Canvas/MainWindow/RightColumn/Shop"}, "Canvas/MainWindow"},
        {"Canvas/ShopWindow/SkinPreview", {}, {"Canvas/MainWindow/RightColumn/Shop",
                                                "Canvas/ShopWindow/Body/Skins/Cards/Skin9"}, "Canvas/ShopWindow"},
        {"Canvas/LeaderboardWindow", {}, {"Canvas/MainWindow/LeftColumn/Leaderboard"}, "Canvas/MainWindow"},
        {"Canvas/MissionWindow", {}, {"Canvas/MainWindow/LeftColumn/Missions"}, "Canvas/MainWindow"},
        {"Canvas/RewardWindow", {}, {"Canvas/MainWindow/LeftColumn/Chests"}, "Canvas/MainWindow"},
        {"Canvas/CalendarWindow", {}, {"Canvas/MainWindow/LeftColumn/Calendar"}, "Canvas/MainWindow"},
        {"Canvas/RewardedVideoWindow", {{"isWaitRewarded", 1}}, {"Canvas/MainWindow/RightColumn/TimedReward"},
         "Canvas/MainWindow"},
        {"Canvas/SettingWindow", {}, {"Canvas/MainWindow/Settings"}, "Canvas/MainWindow"},
        {"Canvas/ControlsHelp", {}, {"Canvas/MainWindow/Settings", "Canvas/SettingWindow/Panel/Controls"},
         "Canvas/SettingWindow"},
        {"Canvas/StartMainWindow", {}, {"Canvas/MainWindow/Settings", "Canvas/SettingWindow/Panel/Profile/Edit"},
         "Canvas/MainWindow"},
        {"Canvas/SelectFlagWindow", {}, {"Canvas/MainWindow/Settings", "Canvas/SettingWindow/Panel/Profile/Edit",
                                         "Canvas/StartMainWindow/Panel/FlagButton"}, "Canvas/StartMainWindow"},
        {"Canvas/SelectAvatarWindow", {}, {"Canvas/MainWindow/Settings", "Canvas/SettingWindow/Panel/Profile/Edit",
                                           "Canvas/StartMainWindow/Panel/AvatarButton"}, "Canvas/StartMainWindow"},
        {"Canvas/LevelReward/LevelRewardWindow", {{"isReadyShowLevelUp", 1}}, {}, "Canvas/MainWindow"},
        {"Canvas/HostPanels/PromoWindow", {}, {"Canvas/MainWindow/Promo"}, "Canvas/MainWindow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        openMenu(c.keys);
        for (const char* path : c.wayIn) {
            ASSERT_TRUE(tap(path)) << path;
            frames(60);
        }
        ASSERT_TRUE(shown(c.window));
        key("escape");
        frames(60);
        EXPECT_FALSE(shown(c.window));
        EXPECT_TRUE(shown(c.after));
        EXPECT_FALSE(shown("Canvas/HostPanels/QuitWindow")) << "the back key asked to quit instead";
    }
}

// On the main page the back key asks before quitting, over everything; the gamepad's B answers no.
TEST_F(BackKeyTest, OnTheMainPageTheBackKeyAsksAboveEverything) {
    openMenu();
    key("escape");
    ASSERT_TRUE(shown("Canvas/HostPanels/QuitWindow"));
    EXPECT_TRUE(onTop("Canvas/HostPanels/QuitWindow/Panel/No"));
    key("pad_b");
    EXPECT_FALSE(shown("Canvas/HostPanels/QuitWindow"));
    EXPECT_FALSE(eng::engine().quitRequested());
}

// Two taps 33 ms apart while the screen fades: one window opens, and no key presses anything then.
TEST_F(BackKeyTest, NothingCanBePressedWhileTheScreenFades) {
    openMenu();
    ASSERT_TRUE(tap("Canvas/MainWindow/RightColumn/Shop"));
    frames(1);
    EXPECT_FALSE(tap("Canvas/MainWindow/LeftColumn/Leaderboard")) << "the fade lets taps through";
    key("escape");
    frames(60);
    EXPECT_TRUE(shown("Canvas/ShopWindow"));
    EXPECT_FALSE(shown("Canvas/LeaderboardWindow"));
    EXPECT_FALSE(shown("Canvas/HostPanels/QuitWindow"));
}

// The match's settings window opens to its full size although the match is paused.
TEST_F(BackKeyTest, TheMatchSettingsWindowOpensFullyWhilePaused) {
    store().setInt("TutorialStage", 3);
    Qel_GlobalData::LoadProfile();  // as a match started from the menu sees it
    eng::engine().readBuildList();
    eng::engine().loadSceneNow("Game");
    frames(30);
    key("escape");
    frames(30);
    ASSERT_TRUE(shown("Canvas/SettingWindow"));
    EXPECT_EQ(eng::engine().time().timeScale, 0);
    EXPECT_NEAR(at("Canvas/SettingWindow").localScale().x, 1, 1e-3);
    key("escape");
    frames(30);  // its closing animation
    EXPECT_FALSE(shown("Canvas/SettingWindow"));
    EXPECT_EQ(eng::engine().time().timeScale, 1);
}

// A window without the keyboard's focus (the player switched to another program) pauses the match, and
// the match runs on when the focus comes back; a window the player opened stays open.
TEST_F(BackKeyTest, LosingTheDesktopsFocusPausesTheMatchUntilItComesBack) {
    struct Window : eng::FrameBackend {
        bool hasFocus = true;
        bool focused() const override { return hasFocus; }
    } window;
    store().setInt("TutorialStage", 3);
    Qel_GlobalData::LoadProfile();
    eng::engine().readBuildList();
    eng::engine().loadSceneNow("Game");
    eng::engine().setBackend(&window);
    frames(30);
    window.hasFocus = false;
    frames(2);
    EXPECT_TRUE(shown("Canvas/SettingWindow"));
    EXPECT_EQ(eng::engine().time().timeScale, 0);
    window.hasFocus = true;
    frames(30);
    EXPECT_FALSE(shown("Canvas/SettingWindow"));
    EXPECT_EQ(eng::engine().time().timeScale, 1);
    key("escape");  // opened by the player, the window outlasts a trip away
    window.hasFocus = false;
    frames(2);
    window.hasFocus = true;
    frames(30);
    EXPECT_TRUE(shown("Canvas/SettingWindow"));
    eng::engine().setBackend(nullptr);
}

}  // namespace
