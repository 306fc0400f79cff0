/*
 * Checks the level-up window of the menu and the tutorial message that follows it, on a small
 * scene built in code. The flag isReadyShowLevelUp, set before the scene loads, decides whether
 * the window opens; taking the reward pays the coins, clears the flag, plays the coin burst and
 * closes the window after a delay. The tutorial's box shares the screen with the window, so its
 * message must wait for that closing.
 */
#include "progression/Qel_StartMainWindow.h"

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using nlohmann::json;
using profile_test::ProfileFixture;

// The window (child 0 / child 0 is the reward panel, whose child 2 is the level text), the coin burst
// beside it, and the tutorial's message box.
json levelUpScene() {
    // A position away from the origin lets the test see that the burst was moved here.
    json panel = {{"name", "Panel"},
                  {"position", {40, 25}},
                  {"children", {{{"name", "Title"}}, {{"name", "Icon"}}, {{"name", "Level"}, {"components", {{{"type", "Text"}}}}}}}};
    json window = {{"name", "LevelUp"}, {"active", false}, {"children", {{{"name", "Body"}, {"children", {panel}}}}}};
    // With no play on awake and no steady rate, the 30 particles at time 0 appear only if the
    // component starts the burst itself.
    json burst = {{"name", "Burst"},
                  {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"loop", false}, {"rateOverTime", 0},
                                   {"bursts", {{0, 30}}}, {"duration", 1}}}}};
    json box = {{"name", "Box"},
                {"active", false},
                {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}, {{"name", "Next"}}, {{"name", "Hand"}}}}};
    return {{"objects",
             {{{"name", "Rewards"},
               {"components", {{{"type", "Qel_StartMainWindow"}, {"LevelRewardWindow", "LevelUp"}, {"ParticleCoin", "Burst"}}}}},
              window,
              burst,
              {{"name", "Tutorial"},
               {"components", {{{"type", "Qel_TutorialManager"}, {"TutorialText", "Box/Text"}, {"TutorialObj", "Box"}}}}},
              box}}};
}

class LevelUpTest : public ProfileFixture {
protected:
    // The flag, level and tutorial step have to be set before this call, as the first frame
    // already opens the window.
    void open() {
        load(levelUpScene(), "Main");
        frames(1);
    }
    bool windowShown() { return scene().find("LevelUp")->activeSelf(); }
    Qel_StartMainWindow& rewards() { return *scene().find("Rewards")->getComponent<Qel_StartMainWindow>(); }
};

TEST_F(LevelUpTest, TakingTheRewardPaysOneHundredFiftyWhateverTheLevel) {
    for (int level : {2, 7, 40}) {
        // Puts the coins back to 100, so each level must end at 100 + 150 = 250 and not add to the
        // one before.
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::isReadyShowLevelUp = 1;
        Qel_GlobalData::LevelPlayer = level;
        open();
        ASSERT_TRUE(windowShown());
        EXPECT_EQ(scene().find("LevelUp/Body/Panel/Level")->getComponent<eng::Text>()->text, std::to_string(level));
        rewards().GetRewardWindow();
        rewards().GetRewardWindow();  // a second tap while the window closes pays nothing more
        EXPECT_EQ(Qel_GlobalData::Coin, 250) << "level " << level;
        EXPECT_EQ(store().getInt("Coin", 0), 250);
        EXPECT_EQ(store().getInt("isReadyShowLevelUp", 1), 0);
        frames(2);
        EXPECT_GT(scene().find("Burst")->getComponent<eng::ParticleSystem>()->particleCount(), 0);
        // The burst has no position of its own in the scene, so 40 can only come from the panel.
        EXPECT_FLOAT_EQ(scene().find("Burst")->position().x, 40) << "the burst plays over the reward panel";
        // With the two frames above this makes about 1.03 s, past the 0.8 s closing delay.
        frames(60);
        EXPECT_FALSE(windowShown()) << "closed 0.8 s after the tap";
    }
}

TEST_F(LevelUpTest, NothingOpensWithTheFlagAtZero) {
    Qel_GlobalData::LevelPlayer = 9;
    open();
    frames(30);
    EXPECT_FALSE(windowShown());
    EXPECT_FALSE(scene().find("Box")->activeSelf());
    EXPECT_EQ(Qel_GlobalData::Coin, 100);
}

// The tutorial's word on the level comes once the window has closed, never over it (it would hide
// the window's title or its level), and at once when no window opens.
TEST_F(LevelUpTest, TheFirstReturnFromTheGuidedMatchShowsTheLevelWithTheTutorialsWord) {
    for (int window : {1, 0}) {
        SCOPED_TRACE(window ? "with the window" : "without it");
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::isReadyShowLevelUp = window;
        Qel_GlobalData::LevelPlayer = 2;
        Qel_GlobalData::Tutorial_step = 1;
        load(levelUpScene(), "Main");
        // Shown beforehand, so that the last check proves the message hides it.
        scene().find("Box/Hand")->setActive(true);
        frames(20);
        EXPECT_EQ(windowShown(), window == 1);
        if (window) {
            EXPECT_FALSE(scene().find("Box")->activeSelf()) << "the box stands over the open window";
            rewards().GetRewardWindow();
            // 50 frames are about 0.83 s: the window has just closed at 0.8 s, and the message's
            // own delay is still running.
            frames(50);
            ASSERT_FALSE(windowShown());
            EXPECT_FALSE(scene().find("Box")->activeSelf()) << "the word waits its short delay";
            // A further quarter of a second lets that delay end.
            frames(15);
        }
        EXPECT_TRUE(scene().find("Box")->activeSelf());
        EXPECT_EQ(scene().find("Box/Text")->getComponent<eng::Text>()->text,
                  "You have reached the second level. Soldier, you are no longer a newcomer.");
        EXPECT_FALSE(scene().find("Box/Hand")->activeSelf());
    }
}

}  // namespace
