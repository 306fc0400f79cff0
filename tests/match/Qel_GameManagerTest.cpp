/*
 * Takes the match manager through a match on a small built scene, from the choice of the area to
 * the pay-out and the way back to the menu. A test loads a match with a tutorial stage and a
 * number of fighters, changes the manager's fields by hand, runs frames, and then reads the
 * interface, the static profile data and the store. The profile data outlives a scene load, so
 * results add up over several matches in one test. Setting falseDeadTimer to 0 costs a fighter on
 * the next frame, which with two fighters is the short way to a victory.
 */
#include <set>

#include "match/Qel_GameManager.h"
#include "platform/ui/Image.h"
#include "tests/match/MatchScene.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;
using G = Qel_GlobalData;

class GameManagerTest : public ProfileFixture {
protected:
    // The stage is set before the load because the area is chosen while the scene loads. Stage 3
    // is a match after the tutorial, 0 the guided one. The flags say which of the four areas start
    // active; by default none does, which leaves the choice to the manager.
    Qel_GameManager& loadMatch(int stage, int fighters = 30, std::vector<bool> active = {false, false, false, false}) {
        G::TutorialStage = stage;
        load(match_test::matchScene(fighters, active), "Game");
        return manager();
    }
    Qel_GameManager& manager() { return *scene().find("GameManager")->getComponent<Qel_GameManager>(); }
    std::string text(const std::string& path) { return scene().find(path)->getComponent<eng::Text>()->text; }
    bool shown(const std::string& path) { return scene().find(path)->activeSelf(); }
    // Counts the areas' own switches, whatever the state of their parent.
    int activeAreas() {
        int n = 0;
        for (auto& a : manager().AllLevels) n += a->activeSelf();
        return n;
    }
    // Runs frames until `done` holds; returns the game time then (or -1 after `limit` seconds).
    template <class F>
    double runUntil(F done, double limit) {
        // The limit is held against the engine's clock, not counted from the call, so time already
        // played uses it up. The condition is first tested after one frame.
        while (eng::engine().time().time < limit) {
            frames(1);
            if (done()) return eng::engine().time().time;
        }
        return -1;
    }
};

TEST_F(GameManagerTest, AfterTheTutorialOneRandomAreaIsShown) {
    std::set<std::string> picked;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeded before the load, as the area is picked there. Fixed seeds make the picks
        // repeatable, and more than one name among the twelve shows that the pick is random.
        eng::engine().random().seed(seed);
        auto& gm = loadMatch(3);
        EXPECT_EQ(activeAreas(), 1);
        ASSERT_TRUE(gm.currentLevels);
        EXPECT_EQ(gm.currentNameLevel, gm.currentLevels->name());
        EXPECT_EQ(gm.LevelIsCurrent, gm.currentLevels);
        picked.insert(gm.currentNameLevel);
    }
    EXPECT_GT(picked.size(), 1u);
}

TEST_F(GameManagerTest, DuringTheTutorialTheSceneChoosesTheArea) {
    auto& gm = loadMatch(0, 30, {false, true, true, false});
    EXPECT_EQ(activeAreas(), 2);
    EXPECT_EQ(gm.currentNameLevel, "C3");  // the last active one in list order
    EXPECT_EQ(gm.player, scene().find("Player"));
    EXPECT_TRUE(gm.cManager);
    EXPECT_TRUE(gm.tManager);
}

TEST_F(GameManagerTest, StartCountsTheRoundAndStoresMissionSix) {
    G::Nickname = "Rika";
    auto& gm = loadMatch(3);
    frames(1);
    EXPECT_EQ(G::RoundCount, 1);
    EXPECT_EQ(G::MissionValue[6], 1);
    EXPECT_EQ(store().getInt("MissionValue6"), 1);
    EXPECT_TRUE(logged("Mission 6: 1"));
    EXPECT_EQ(text("UI/Nick"), "Rika");
    // The start step's two minutes of calm; the first frame's clock shows 2:00 and wraps them to 1:59.
    EXPECT_EQ(text("UI/Timer"), "2:00");
    EXPECT_FLOAT_EQ(gm.minutes, 1);
    EXPECT_FLOAT_EQ(gm.seconds, 59);
    EXPECT_EQ(text("UI/Count"), "30");
    EXPECT_EQ(text("UI/Kills"), "0");
}

TEST_F(GameManagerTest, TheGuidedMatchWelcomesAndHasNoFalseDeaths) {
    auto& gm = loadMatch(0, 30, {true, false, false, false});
    frames(60 * 20);
    EXPECT_EQ(gm.GeneralCountPlayers, 30);
    // A match after the tutorial gets two minutes of calm from its start step; the guided one gets
    // none.
    EXPECT_FLOAT_EQ(gm.minutes, 0);
    EXPECT_TRUE(shown("Tutorial/Box"));
    EXPECT_EQ(text("Tutorial/Box/Text"),
              "Congratulations on a safe landing. But there is no time to rest: there are enemies on the island.");
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 0);  // the box pauses the battle
}

TEST_F(GameManagerTest, FalseDeathsStartAtFifteenSecondsThenEveryFiveToNineteen) {
    // With 200 fighters the twelve deaths leave 188, far from a victory that would end the match.
    auto& gm = loadMatch(3, 200);
    std::vector<double> deaths;
    int last = gm.GeneralCountPlayers;
    while (deaths.size() < 12) {
        frames(1);
        if (gm.GeneralCountPlayers != last) {
            EXPECT_EQ(gm.GeneralCountPlayers, last - 1);
            last = gm.GeneralCountPlayers;
            deaths.push_back(eng::engine().time().time);
        }
        // Stops the loop if the deaths fail to come. Even the longest gaps end well before: 15 +
        // 11 * 19 = 224 seconds.
        ASSERT_LT(eng::engine().time().time, 400);
    }
    EXPECT_NEAR(deaths[0], 15.0, 0.05);
    std::set<int> gaps;
    for (size_t i = 1; i < deaths.size(); ++i) {
        double gap = deaths[i] - deaths[i - 1];
        EXPECT_GE(gap, 5.0);
        // A timer runs out on a frame, a little late at most, so the slack is on the upper side.
        EXPECT_LE(gap, 19.05);
        // The cast drops the fraction, so 7.02 and 7.9 both count as 7; more than two different
        // whole seconds show that the gaps vary.
        gaps.insert(static_cast<int>(gap));
    }
    EXPECT_GT(gaps.size(), 2u);
}

TEST_F(GameManagerTest, TwoDeathsWithinThreeSecondsShowOneEntry) {
    auto& gm = loadMatch(3, 30);
    gm.falseDeadTimer = 0;
    frames(1);
    ASSERT_TRUE(shown("UI/DeadInfo"));
    std::string first = text("UI/DeadInfo/Entry/Name");
    auto flag = scene().find("UI/DeadInfo/Entry/Flag")->getComponent<eng::Image>()->picture.name;
    EXPECT_TRUE(flag == "us" || flag == "de" || flag == "fr");
    frames(60);
    gm.falseDeadTimer = 0;
    frames(1);
    EXPECT_EQ(gm.GeneralCountPlayers, 28);
    frames(1);
    EXPECT_EQ(text("UI/Count"), "28");  // the counter is written early in the next frame
    EXPECT_EQ(text("UI/DeadInfo/Entry/Name"), first);  // the second death was not shown
    // The first death is now 60 + 1 + 1 + 109 = 171 frames old, or 2.85 seconds, and the entry
    // still shows. Twelve more frames make 3.05 seconds and it is gone. Had the second death
    // restarted the three seconds, it would still be there.
    frames(60 * 2 - 11);
    EXPECT_TRUE(shown("UI/DeadInfo"));
    frames(12);
    EXPECT_FALSE(shown("UI/DeadInfo"));  // hidden 3 s after the first
}

TEST_F(GameManagerTest, FalseDeathsDownToOneMakeTheWinnerOnce) {
    auto& gm = loadMatch(3, 2);
    gm.CountKill = 3;
    gm.falseDeadTimer = 0;
    frames(1);
    EXPECT_EQ(gm.GeneralCountPlayers, 1);
    EXPECT_TRUE(gm.isWinner);
    EXPECT_EQ(G::MissionValue[4], 1);
    EXPECT_EQ(store().getInt("MissionValue4"), 1);
    EXPECT_TRUE(logged("Mission 4: 1"));
    // The profile starts with 100 coins. A victory pays 80 plus 2 per kill, so 3 kills give 86,
    // and the reward button is then worth twice that, 172.
    EXPECT_EQ(G::Coin, 100 + 86);
    EXPECT_EQ(store().getInt("Coin"), 186);
    EXPECT_EQ(G::MissionValue[5], 86);
    EXPECT_EQ(store().getInt("MissionValue5"), 86);
    EXPECT_EQ(gm.IsRewardedCoin, 172);
    EXPECT_EQ(text("UI/GameOver/Reward"), "86");
    EXPECT_FALSE(shown("UI/Input"));
    EXPECT_FALSE(shown("UI/Buttons"));
    EXPECT_FALSE(shown("UI/GameOver"));
    frames(31);
    EXPECT_TRUE(shown("UI/GameOver"));
    EXPECT_TRUE(gm.isPlayerDead);
    gm.GameOver();  // a later start ends at once
    frames(60);
    EXPECT_EQ(G::Coin, 186);
    EXPECT_EQ(G::LeadboardKills, 3);
    EXPECT_EQ(loggedCount("----------GameOver----------"), 1);
    EXPECT_EQ(loggedCount("Mission 4: 1"), 1);
}

TEST_F(GameManagerTest, TitlePictureAndPlacingFollowTheFightersLeft) {
    struct Row {
        int left;
        const char* title;
        const char* top;
        const char* picture;
    };
    const Row rows[] = {{11, "Good luck next time", "#11", "result_rest"},
                        {10, "You are in the top 10!", "#10", "result_top"},
                        {2, "You are in the top 10!", "#2", "result_top"},
                        {1, "Victory! Last one standing", "#1", "result_win"}};
    for (const auto& r : rows) {
        auto& gm = loadMatch(3, 30);
        gm.CountKill = 2;
        frames(1);
        // Set after the first frame, once the start step has run. With one fighter left nobody
        // calls GameOver(): the manager's own victory test has to end the match.
        gm.GeneralCountPlayers = r.left;
        if (r.left > 1) gm.GameOver();  // the player's death
        frames(40);
        EXPECT_EQ(text("UI/GameOver/Title"), r.title) << r.left;
        EXPECT_EQ(text("UI/GameOver/Top"), r.top);
        EXPECT_EQ(text("UI/GameOver/KillsGO"), "Kills: 2");
        EXPECT_EQ(scene().find("UI/GameOver/Trophy")->getComponent<eng::Image>()->picture.name, r.picture) << r.left;
        EXPECT_TRUE(shown("UI/GameOver"));
    }
}

TEST_F(GameManagerTest, ALosingMatchPaysZeroToNinePlusTwoPerKill) {
    auto& gm = loadMatch(3, 30);
    gm.CountKill = 4;
    frames(1);
    gm.GeneralCountPlayers = 12;
    gm.GameOver();
    // 100 is the starting balance. Four kills give 8, and the random part of 0 to 9 makes the
    // range 8 to 17. GameOver() pays within the call, so no frame is needed.
    int a = G::Coin - 100;
    EXPECT_GE(a, 8);
    EXPECT_LE(a, 17);
    EXPECT_EQ(gm.IsRewardedCoin, 2 * a);
    EXPECT_EQ(G::LeadboardKills, 4);
    EXPECT_EQ(store().getInt("LeadboardKills"), 4);
}

// The player's death leaving one fighter also meets the victory test on the next frame.
TEST_F(GameManagerTest, DeathLeavingOneFighterPaysOnce) {
    auto& gm = loadMatch(3, 30);
    frames(1);
    gm.GeneralCountPlayers = 1;
    gm.GameOver();
    // Read right after the call, which has already paid; a second payment during the next 60
    // frames would change it.
    int coins = G::Coin;
    frames(60);
    EXPECT_EQ(G::Coin, coins);
    EXPECT_EQ(loggedCount("----------GameOver----------"), 1);
    EXPECT_EQ(G::LevelPlayer, 2);  // one match end: one level
}

TEST_F(GameManagerTest, RewardButtonPaysTwiceTheCoinsOnce) {
    auto& gm = loadMatch(3, 2);
    gm.CountKill = 1;
    gm.falseDeadTimer = 0;
    frames(40);
    // 100 to start with and 80 + 2 * 1 for the victory. The button then adds 2 * 82 = 164, and
    // mission 5 counts both payments.
    ASSERT_EQ(G::Coin, 182);
    gm.isRewardedVideoADS();
    EXPECT_EQ(G::Coin, 182 + 164);
    EXPECT_EQ(store().getInt("Coin"), 346);
    EXPECT_EQ(G::MissionValue[5], 82 + 164);
    EXPECT_EQ(text("UI/GameOver/Reward"), "164");
    EXPECT_FALSE(shown("UI/GameOver/Video"));
    gm.isRewardedVideoADS();
    EXPECT_EQ(G::Coin, 346);
}

TEST_F(GameManagerTest, ExperienceAndLevelAcrossMatches) {
    G::LevelPlayer = 3;
    G::ExpPlayer = 0.9f;
    // Each match goes on from the level and experience the last one left. A match brings one level
    // even when the experience left over is above 1, as the 1.1 after the first shows.
    const std::pair<int, float> after[] = {{4, 1.1f}, {5, 1.3f}, {6, 0.5f}};
    for (auto [level, exp] : after) {
        auto& gm = loadMatch(3, 2);
        gm.CountKill = 10;
        gm.falseDeadTimer = 0;
        frames(40);
        EXPECT_EQ(G::LevelPlayer, level);
        EXPECT_NEAR(G::ExpPlayer, exp, 1e-5);
        EXPECT_EQ(store().getInt("LevelPlayer"), level);
    }
    EXPECT_EQ(G::LeadboardKills, 30);
}

TEST_F(GameManagerTest, SlowMotionCannotBeExtended) {
    auto& gm = loadMatch(3);
    frames(1);
    gm.SlowMotion(1);
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 0.45f);
    double start = eng::engine().time().time;
    runUntil([&] { return eng::engine().time().time - start >= 0.5; }, 100);
    // Comes half a second into the first slow motion and has to be ignored: the end stays at 1.0
    // second, where an extension would put it near 5.5.
    gm.SlowMotion(5);
    double end = runUntil([] { return eng::engine().time().timeScale == 1.0f; }, 100);
    EXPECT_NEAR(end - start, 1.0, 0.02);
    EXPECT_FALSE(gm.isSlowMotion);
}

TEST_F(GameManagerTest, BotsThatGoInactiveAreDropped) {
    auto& gm = loadMatch(3);
    auto& bot = scene().createObject("Bot7", scene().find("Levels"));
    auto& keep = scene().createObject("Bot8");
    // One bot stands under "Levels" and goes inactive with it though its own switch stays on; the
    // other stands at the root. The null entry is not dropped, so two entries remain at the end.
    // The dropped bot is also removed from the scene.
    gm.AllBots = {bot, keep, nullptr};
    frames(1);
    EXPECT_EQ(gm.AllBots.size(), 3u);
    scene().find("Levels")->setActive(false);
    frames(2);
    ASSERT_EQ(gm.AllBots.size(), 2u);
    EXPECT_EQ(gm.AllBots[0].get(), &keep);
    EXPECT_EQ(scene().find("Levels/Bot7"), nullptr);
}

TEST_F(GameManagerTest, TravelGroupShowsWithEitherButton) {
    auto& gm = loadMatch(3);
    frames(1);
    EXPECT_FALSE(shown("UI/TravelGroup"));
    gm.TravelButtonHouse->setActive(true);
    frames(1);
    EXPECT_TRUE(shown("UI/TravelGroup"));
}

TEST_F(GameManagerTest, ReplayReachesMainWithLoadingSetAndMainLeavesIt) {
    bool loadingWhenMainLoaded = false;
    // The flag is noted at the moment of loading, because the menu clears it within its first
    // frame and a later look would find false for both buttons.
    eng::engine().onSceneLoaded.push_back([&](eng::Scene& s) {
        if (s.name() == "Main") loadingWhenMainLoaded = G::isLoading;
    });
    for (const std::string button : {"Replay", "Main"}) {
        G::isLoading = false;
        loadingWhenMainLoaded = false;
        auto& gm = loadMatch(3);
        frames(1);
        gm.Buttons(button);
        frames(20);
        EXPECT_EQ(scene().name(), "Game");
        frames(20);
        EXPECT_EQ(scene().name(), "Main");
        EXPECT_EQ(loadingWhenMainLoaded, button == "Replay");
        frames(1);
        // The menu takes the flag and goes on to the loading bar.
        EXPECT_FALSE(G::isLoading);
        EXPECT_EQ(scene().find("Canvas/LoadingScreen")->activeSelf(), button == "Replay");
    }
    // The callback holds a reference to a local variable, so it must be gone before the test
    // returns.
    eng::engine().onSceneLoaded.pop_back();
}

TEST_F(GameManagerTest, CloseSettingHidesTheWindowAfterItsAnimation) {
    auto& gm = loadMatch(3);
    frames(1);
    gm.Buttons("Close setting");
    gm.Buttons("Reward");
    frames(10);
    EXPECT_TRUE(shown("UI/Settings"));
    frames(10);
    EXPECT_FALSE(shown("UI/Settings"));
}

}  // namespace
