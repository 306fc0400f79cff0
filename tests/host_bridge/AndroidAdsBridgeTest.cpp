/*
 * Exercises the bridge between the menu and its host, using the desktop host in place of a phone.
 * Requests go out as recorded host calls, and a video answer comes back as a message to the bridge
 * object, which grants a chest only while a reward is awaited. Each test starts with a new host
 * and a freshly started menu, so the recorded calls begin with those of the menu's start.
 */
#include "host_bridge/AndroidAdsBridge.h"

#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopHostPanel.h"
#include "progression/Qel_DayliReward.h"
#include "tests/progression/MenuFixture.h"

namespace {

using G = Qel_GlobalData;
using menu_test::MenuFixture;

class BridgeTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Has to come before the menu starts, or the start's calls would be recorded by the
        // previous host.
        eng::engine().setHost(nullptr);  // a fresh desktop host
        startMenu();
        frames(1);
    }
    eng::DesktopHost& host() { return static_cast<eng::DesktopHost&>(eng::engine().host()); }
    Qel_DayliReward& daily() { return comp<Qel_DayliReward>("Menu"); }
    eng::DesktopHostPanel& panel() { return comp<eng::DesktopHostPanel>("Canvas/HostPanels"); }
    // Six seconds of frames bring the timed reward to its waiting state. A failed assertion here
    // leaves only this helper, not the calling test.
    void readyTimedReward() {
        frames(60 * 6);
        ASSERT_EQ(daily().isWaitRewarded, 1);
    }
};

TEST_F(BridgeTest, HostAnswersGrantOnlyForTheKnownVideos) {
    struct Row {
        const char* answer;
        int chests;  // ChestCount0 afterwards
        const char* logLine;
    };
    // The answer must match exactly: even "1" with a trailing space grants nothing, and only the
    // last row raises the chests from 1 to 2.
    const Row rows[] = {{"3", 1, nullptr}, {"x", 1, nullptr}, {"", 1, nullptr}, {"1 ", 1, nullptr}, {"1", 2, "ship1"}};
    readyTimedReward();
    for (const auto& r : rows) {
        at("Bridge").send("VideoHandleAds", std::string(r.answer));
        EXPECT_EQ(G::ChestCount[0], r.chests) << '"' << r.answer << '"';
        if (r.logLine) {
            EXPECT_TRUE(logged(r.logLine));
        }
    }
    EXPECT_EQ(daily().isWaitRewarded, 0);
    // The first valid answer cleared the waiting state, so a repeat finds nothing to grant.
    at("Bridge").send("VideoHandleAds", std::string("1"));  // a second answer for the same video
    EXPECT_EQ(G::ChestCount[0], 2);
}

TEST_F(BridgeTest, TheStartAndTheButtonsCallTheHostWithTheirArguments) {
    auto& bridge = comp<AndroidAdsBridge>("Bridge");
    EXPECT_EQ(host().calls().front(), (eng::HostCall{"SetHuiTuiID", {}}));
    EXPECT_EQ(bridge.HuiTuiID, 1);  // the desktop host has a promotion to show
    // Drops the calls made at the start, so the comparison below sees only the two quit calls: 0
    // from the back key and 1 from the confirmed quit.
    host().clearCalls();
    pressKey("escape");
    bridge.Quit();
    EXPECT_EQ(host().calls(), (std::vector<eng::HostCall>{{"OutGame", {0}}, {"OutGame", {1}}}));
    EXPECT_TRUE(eng::engine().quitRequested());
}

TEST_F(BridgeTest, TheDesktopClipPlaysFiveSecondsBeforeItAnswers) {
    readyTimedReward();
    daily().OpenVideoReward();
    daily().ShiPing();
    EXPECT_EQ(host().calls().back(), (eng::HostCall{"ShowVideoAD", {1}}));
    EXPECT_TRUE(shown("Canvas/HostPanels/Video"));
    // The countdown rounds up: after 2 frames about 4.97 s remain and it shows 5, and after 242
    // frames about 0.97 s remain and it shows 1, with the chest not yet granted.
    frames(2);
    EXPECT_EQ(text("Canvas/HostPanels/Video/Countdown"), "Reward in 5");
    frames(60 * 4);
    EXPECT_EQ(text("Canvas/HostPanels/Video/Countdown"), "Reward in 1");
    EXPECT_EQ(G::ChestCount[0], 1);
    frames(60);
    EXPECT_EQ(G::ChestCount[0], 2);
    frames(60);
    EXPECT_FALSE(shown("Canvas/HostPanels/Video"));
    EXPECT_FALSE(shown("Canvas/VideoOffer"));
}

TEST_F(BridgeTest, AClipClosedEarlyEarnsNothing) {
    readyTimedReward();
    daily().ShiPing();
    frames(120);
    pressKey("escape");  // the back key closes the clip, the top window
    EXPECT_FALSE(shown("Canvas/HostPanels/Video"));
    // Runs past the clip's full five seconds, so a timer still ticking after the close would show
    // up as a second chest. The reward stays waiting.
    frames(60 * 5);
    EXPECT_EQ(G::ChestCount[0], 1);
    EXPECT_EQ(daily().isWaitRewarded, 1);
}

TEST_F(BridgeTest, TheBackKeyClosesTheTopWindowThenAsksBeforeQuitting) {
    int closes = 0;
    // Counts the presses that the back key passes to the window's own close button, and hides the
    // window so that the next press reaches the quit question.
    comp<eng::Button>("Canvas/MissionWindow/Close").onClick.push_back([&] {
        ++closes;
        at("Canvas/MissionWindow").setActive(false);
    });
    at("Canvas/ChestWindow").setActive(true);  // above the missions, and not to be left before its cards
    pressKey("escape");
    EXPECT_EQ(closes, 0);
    at("Canvas/ChestWindow").setActive(false);
    pressKey("escape");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shown("Canvas/HostPanels/Quit"));
    pressKey("escape");
    EXPECT_TRUE(shown("Canvas/HostPanels/Quit"));
    pressKey("escape");  // back again answers the question with no
    EXPECT_FALSE(shown("Canvas/HostPanels/Quit"));
    EXPECT_FALSE(eng::engine().quitRequested());
}

TEST_F(BridgeTest, ThePromotionButtonOpensAndClosesItsPanel) {
    auto& bridge = comp<AndroidAdsBridge>("Bridge");
    bridge.HuTui();
    EXPECT_TRUE(shown("Canvas/HostPanels/Promo"));
    bridge.HuTui();
    EXPECT_FALSE(shown("Canvas/HostPanels/Promo"));
}

TEST_F(BridgeTest, ALeftoverBridgeGivesWayToTheNewScenes) {
    // Kept only to compare addresses; the old bridge may be gone after the restart, so it must not
    // be dereferenced.
    auto* first = AndroidAdsBridge::m_AndroidAdsBridge.get();
    startMenu();
    EXPECT_NE(AndroidAdsBridge::m_AndroidAdsBridge.get(), first);
    EXPECT_EQ(&AndroidAdsBridge::m_AndroidAdsBridge->object(), scene().find("Bridge"));
}

}  // namespace
