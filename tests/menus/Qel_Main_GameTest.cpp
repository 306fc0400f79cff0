#include "menus/Qel_LoadingManager.h"
#include "menus/Qel_Main_Game.h"
#include "profile/DeveloperKeys.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tests/menus/MenuFixture.h"

namespace {

using menu_test::G;
using menu_test::MenuFixture;

class MainGameTest : public MenuFixture {};

// shown() asks whether an object is active in the scene, parents included, so the loading window
// counts as hidden whenever its parent overlay is off. The bar before a match is a different
// object, kMatchLoading.
const char* kLogo = "Canvas/StartLogoWindow";
const char* kOverlay = "Canvas/CheckInternetWindow";
const char* kLoadingWindow = "Canvas/CheckInternetWindow/LoadingWindow";
const char* kMain = "Canvas/MainWindow";
const char* kMatchLoading = "Canvas/LoadingScreen";

TEST_F(MainGameTest, FirstLaunchRunsLogoLoadingWindowMainPageAndWelcome) {
    openMenu();
    seconds(2.7);
    EXPECT_TRUE(shown(kLogo));
    EXPECT_FALSE(shown(kOverlay));
    seconds(0.1);  // the logo's 2.75 s are over
    EXPECT_TRUE(shown(kOverlay));
    EXPECT_TRUE(shown(kLoadingWindow));
    EXPECT_TRUE(shown(kLogo)) << "the logo stays under the overlay until the loading window has played";
    EXPECT_FALSE(G::isFirstGame);
    seconds(2.6 + 0.55);  // the loading window plays, then the fade
    EXPECT_FALSE(shown(kLoadingWindow));
    EXPECT_FALSE(shown(kLogo));
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(shown("Canvas/TutorialBox"));
    seconds(0.6);
    EXPECT_TRUE(shown("Canvas/TutorialBox"));
    EXPECT_EQ(at("Canvas/TutorialBox/Text").getComponent<eng::Text>()->text,
              "Welcome to Redazev! Let’s start mastering the game!\n \nPress the “Play” button");
    EXPECT_EQ(store().getInt("SessionCount"), 1);
}

TEST_F(MainGameTest, AfterTheTutorialTheLaunchShowsNoWelcome) {
    store().setInt("TutorialStage", 3);
    openMenu();
    // Longer than the whole launch in the test above, about 6.5 s including the welcome's delay,
    // so a late welcome would be caught.
    seconds(7);
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(shown("Canvas/TutorialBox"));
}

// The day's calendar opens over the main page after the launch, but never over a message the player is
// reading (a second copy's not-saving notice comes up at the same time): it waits for the box to close.
TEST_F(MainGameTest, TheCalendarOpensAfterAMessageShownAtLaunch) {
    store().setInt("TutorialStage", 3);
    openMenu();
    seconds(1);
    auto* box = scene().findComponent<Qel_TutorialManager>();
    ASSERT_NE(box, nullptr);
    box->ShowMessage("Your progress will not be saved this session.", 0);
    seconds(7);
    EXPECT_TRUE(shown(kMain));
    EXPECT_TRUE(shown("Canvas/TutorialBox"));
    EXPECT_FALSE(shown("Canvas/CalendarWindow"));
    box->CloseTutorial();
    seconds(0.1);
    EXPECT_TRUE(shown("Canvas/CalendarWindow"));
}

TEST_F(MainGameTest, WithIsTestNoLogoRoutineRuns) {
    // The value is changed in the scene data before loading, since the start step has already
    // chosen its routine by the time a test could reach the component.
    openMenuWith([](nlohmann::json& m) { m["isTest"] = true; });
    seconds(6);
    EXPECT_TRUE(shown(kLogo)) << "windows stay as the scene has them";
    EXPECT_FALSE(shown(kOverlay));
}

// The count grows on the first visit of a launch only, and is written on every visit.
TEST_F(MainGameTest, SessionCountGrowsOnTheFirstVisitAndIsAlwaysWritten) {
    struct Case {
        bool firstVisit;
        int expected;
    };
    for (Case c : {Case{true, 5}, Case{false, 4}}) {
        // The reset comes first, as it would undo the two values set below. With 4 in the record,
        // a first visit gives 5 in both places; a later visit leaves 4 but still creates the
        // missing store key.
        G::ResetToDefaults();
        store().eraseAll();
        G::SessionCount = 4;  // the record already holds it; the store does not yet
        G::isFirstGame = c.firstVisit;
        openMenu();
        frames(1);
        EXPECT_EQ(G::SessionCount, c.expected) << c.firstVisit;
        EXPECT_EQ(store().getInt("SessionCount", -1), c.expected) << c.firstVisit;
    }
}

TEST_F(MainGameTest, AReturnFromAMatchShowsTheMainPageWithoutTheLoadingWindow) {
    G::isFirstGame = false;
    store().setInt("TutorialStage", 3);
    openMenu();
    frames(1);
    EXPECT_FALSE(shown(kLogo));
    // The overlay itself is on during a return; what is left out is the loading window inside it.
    EXPECT_TRUE(shown(kOverlay));
    EXPECT_FALSE(shown(kLoadingWindow));
    EXPECT_TRUE(shown(kMain));
    // Long enough for a stray launch routine or loading bar to have run its course and changed the
    // page or the scene.
    seconds(6);
    EXPECT_EQ(scene().name(), "Main");
    EXPECT_TRUE(shown(kMain));
}

TEST_F(MainGameTest, ReplayGoesStraightToTheLoadingBarAndIntoAMatch) {
    G::isFirstGame = false;
    G::isLoading = true;
    store().setInt("TutorialStage", 3);
    openMenu();
    // The menu's start step runs with the first frame; the bar moves in that same frame.
    frames(1);
    EXPECT_FALSE(shown(kLogo));
    EXPECT_FALSE(shown(kOverlay));
    EXPECT_FALSE(shown(kMain));
    EXPECT_TRUE(shown(kMatchLoading));
    // The request passes from the record to this menu object and is cleared at once; left set, it
    // would send the next ordinary return into a match too.
    EXPECT_FALSE(G::isLoading);
    EXPECT_TRUE(menu().isLoading);
    EXPECT_GT(menu().LoadingBar->fillAmount, 0.f);
    seconds(2.0 + 0.5 + 0.1);  // the bar fills in 2 s, then the fade
    EXPECT_EQ(scene().name(), "Game");
}

TEST_F(MainGameTest, PlayClosesTheMainPageFillsTheBarAndLoadsTheMatch) {
    G::isFirstGame = false;
    store().setInt("TutorialStage", 3);
    openMenu();
    frames(2);
    tap("Canvas/MainWindow/Play");
    EXPECT_EQ(menu().MainAnim->currentStateName(), "Close");
    seconds(0.5);
    EXPECT_TRUE(shown(kMatchLoading));
    seconds(1.0);
    // One second into a two-second fill gives 0.5; the tolerance of 0.05 is 0.1 s, or six frames,
    // of slack for the moment the bar starts.
    float half = menu().LoadingBar->fillAmount;
    EXPECT_NEAR(half, 0.5f, 0.05f);
    // One second of filling and the half-second fade remain, with 0.1 s to spare.
    seconds(1.6);
    EXPECT_EQ(scene().name(), "Game");
    EXPECT_EQ(G::TutorialStage, 3);
}

// While the guided match is not built, a new player's Play comes back to the menu, and the
// main page's skip button marks the tutorial done so the next Play starts a real match.
// A new player's Play, lit over the tour's veil, leads into the guided first match.
TEST_F(MainGameTest, ANewPlayersPlayLeadsIntoTheGuidedMatch) {
    G::isFirstGame = false;
    openMenu();
    frames(2);
    tap("Canvas/MainWindow/TutorialLayer/Play/Tile");
    // Covers the page closing (0.5 s), the bar (2 s) and the fade (0.5 s). With no TutorialStage
    // stored, the same bar ends in "Tutorial" instead of "Game".
    seconds(3.2);
    EXPECT_EQ(scene().name(), "Tutorial");
}

TEST_F(MainGameTest, RestartReloadsTheMenuOnTheReturnPath) {
    openMenu();
    seconds(2.8);
    ASSERT_TRUE(shown(kLoadingWindow));
    tap("Canvas/CheckInternetWindow/LoadingWindow/Restart");
    seconds(0.45);
    // The name is "Main" before and after the reload, so the evidence for the restart is the
    // skipped logo below, once the new menu's first frame has run.
    EXPECT_EQ(scene().name(), "Main");
    frames(1);
    EXPECT_FALSE(shown(kLogo));
    EXPECT_FALSE(shown(kLoadingWindow));
    EXPECT_TRUE(shown(kMain));
}

// Window switches happen behind the fade: nothing changes before the panel is black.
TEST_F(MainGameTest, WindowsSwitchBehindTheFade) {
    G::isFirstGame = false;
    store().setInt("TutorialStage", 3);
    openMenu();
    frames(2);
    struct Case {
        const char* button;
        const char* opens;
    };
    for (Case c : {Case{"Canvas/MainWindow/RightColumn/Shop", "Canvas/ShopWindow"},
                   Case{"Canvas/MainWindow/LeftColumn/Leaderboard", "Canvas/LeaderboardWindow"},
                   Case{"Canvas/MainWindow/LeftColumn/Missions", "Canvas/MissionWindow"},
                   Case{"Canvas/MainWindow/LeftColumn/Chests", "Canvas/RewardWindow"},
                   Case{"Canvas/MainWindow/Settings", "Canvas/SettingWindow"}}) {
        tap(c.button);
        // The panel's states are named for the fade: "Close" while it turns black, "Open" while it
        // clears again after the switch.
        EXPECT_EQ(menu().BlackPanel->currentStateName(), "Close") << c.button;
        EXPECT_TRUE(shown(kMain)) << c.button;
        seconds(0.5);
        EXPECT_FALSE(shown(kMain)) << c.button;
        EXPECT_TRUE(shown(c.opens)) << c.button;
        EXPECT_EQ(menu().BlackPanel->currentStateName(), "Open") << c.button;
        // The page is put back by hand, without the window's own close button, so that the next
        // button can be tapped; the wait lets the fade finish clearing.
        at(c.opens).setActive(false);
        at(kMain).setActive(true);
        seconds(0.5);
    }
}

// The menu tour's two hooks on closing the chest and the missions windows.
TEST_F(MainGameTest, ClosingChestsAndMissionsMovesTheMenuTourOn) {
    struct Case {
        const char* name;
        void (Qel_Main_Game::*close)(bool);
        int stepBefore, stepAfter;
        const char* message;
    };
    const Case cases[] = {
        {"chests", &Qel_Main_Game::OpenRewardChest, 2, 3,
         "Now open the “Tasks” window and see what combat tasks you have today"},
        {"missions", &Qel_Main_Game::OpenMission, 4, 5,
         "By the way, don’t forget to visit the “Shop”, where you can buy cool clothes and exchange gems for coins"},
    };
    for (const auto& c : cases) {
        G::ResetToDefaults();
        G::isFirstGame = false;
        openMenu();
        frames(1);
        auto* box = scene().findComponent<Qel_TutorialManager>();
        box->OtherObj = {at("Canvas/MainWindow/LeftColumn/Calendar/Effect")};
        box->OtherObj[0]->setActive(true);
        box->step = c.stepBefore;
        (menu().*c.close)(false);
        EXPECT_EQ(box->step, c.stepAfter) << c.name;
        EXPECT_FALSE(box->OtherObj[0]->activeSelf()) << c.name;
        seconds(1.05);
        EXPECT_EQ(at("Canvas/TutorialBox/Text").getComponent<eng::Text>()->text, c.message) << c.name;
        // Any other step, or a finished tutorial, leaves the tour alone.
        box->step = c.stepBefore + 1;
        (menu().*c.close)(false);
        EXPECT_EQ(box->step, c.stepBefore + 1) << c.name;
    }
}

TEST_F(MainGameTest, CoinsAndGemsFollowTheProfileEveryFrame) {
    G::isFirstGame = false;
    openMenu();
    frames(1);
    // Written straight to the record without telling the menu; the labels catch up because they
    // are refreshed each frame.
    G::Coin = 1234;
    G::Diamond = 56;
    frames(1);
    EXPECT_EQ(menu().CoinMain->text, "1234");
    EXPECT_EQ(menu().CoinSelectAvatars->text, "1234");
    EXPECT_EQ(menu().GemsMain->text, "56");
}

// The developer's erase-all: Ctrl+Shift+D only in a run with developer keys, and even there it only
// asks; KEEP (or the back key) leaves everything, ERASE wipes the store and opens the menu afresh.
class EraseAllTest : public MainGameTest {
protected:
    void SetUp() override {
        MainGameTest::SetUp();
        G::isFirstGame = false;
        store().setInt("Coin", 900);
    }
    void key(const char* name, bool down) {
        eng::InputEvent e;
        e.kind = down ? eng::InputEvent::Kind::KeyDown : eng::InputEvent::Kind::KeyUp;
        e.key = name;
        eng::engine().input().push(e);
    }
    void chord(const char* last) {
        key("lctrl", true);
        key("lshift", true);
        key(last, true);
        frames(1);
        for (auto k : {last, "lshift", "lctrl"}) key(k, false);
        frames(1);
    }
    bool asked() { return shown("Canvas/EraseWindow"); }
};

TEST_F(EraseAllTest, WithoutDeveloperKeysTheChordDoesNothing) {
    openMenu();
    frames(2);
    chord("d");
    EXPECT_FALSE(asked());
    menu().EraseAllData();  // the question's operation, sent while no question is shown
    frames(2);
    EXPECT_EQ(store().getInt("Coin"), 900);
    EXPECT_FALSE(logged("Delete all data"));
}

TEST_F(EraseAllTest, TheChordAsksAndOnlyEraseWipesTheStore) {
    DeveloperKeys::SetEnabled(true);
    openMenu();
    frames(2);
    key("d", true);  // a stray "d"
    frames(1);
    key("d", false);
    EXPECT_FALSE(asked());
    chord("d");
    ASSERT_TRUE(asked());
    EXPECT_EQ(store().getInt("Coin"), 900) << "asking erases nothing";
    tap("Canvas/EraseWindow/Panel/Keep");
    EXPECT_FALSE(asked());
    chord("d");
    key("escape", true);
    frames(1);
    key("escape", false);
    frames(1);
    EXPECT_FALSE(asked()) << "the back key closes the question";
    EXPECT_EQ(store().getInt("Coin"), 900);
    chord("d");
    tap("Canvas/EraseWindow/Panel/Erase");
    frames(1);
    EXPECT_FALSE(store().has("Coin"));
    EXPECT_TRUE(logged("Delete all data"));
    EXPECT_FALSE(asked()) << "the menu starts afresh";
}

TEST_F(EraseAllTest, TheChordIsIgnoredWhileANameIsTyped) {
    DeveloperKeys::SetEnabled(true);
    openMenu();
    frames(2);
    menu().NameInput->setFocused(true);
    ASSERT_NE(scene().system<eng::UiSystem>().focus(), nullptr);
    chord("d");
    EXPECT_FALSE(asked());
}

}  // namespace
