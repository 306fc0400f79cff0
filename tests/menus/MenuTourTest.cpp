// The menu tour's script on the real menu scene: what each close does, and nothing once the
// tutorial is over.
#include "menus/Qel_Main_Game.h"
#include "platform/core/Scene.h"
#include "progression/Qel_DayliReward.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// A test picks a tutorial state with start() and then closes the box at a step of its choice with
// closeAt(), so each step can be tried without playing the ones before it.
class MenuTourTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        eng::engine().setAssetsDir(REDAZEV_ASSETS_DIR);
        eng::engine().readBuildList();
    }
    // The stage and step go into both the static record and the store, so the two agree when the
    // menu loads. The record must be set before the load.
    void start(int stage, int tutorialStep) {
        Qel_GlobalData::TutorialStage = stage;
        Qel_GlobalData::Tutorial_step = tutorialStep;
        store().setInt("TutorialStage", stage);
        store().setInt("Tutorial_step", tutorialStep);
        eng::engine().loadSceneNow("Main");
        frames(2);
        // The two frames let the scene start. The box's routines are then stopped, or a message
        // they bring up later could mix with the one under test.
        box().stopAllRoutines();
        box().TutorialObj->setActive(false);
        scene().find("Canvas/MainWindow")->setActive(true);  // past the logo and the loading window
    }
    // Looked up on each call, because start() loads the scene anew and a reference kept from
    // before would point into the old one.
    Qel_TutorialManager& box() { return *scene().findComponent<Qel_TutorialManager>(); }
    bool boxShown() { return box().TutorialObj->activeSelf(); }
    // start() leaves the box hidden, so it is shown first; only then does boxShown() tell whether
    // the close kept or hid it.
    void closeAt(int step) {
        box().step = step;
        box().TutorialObj->setActive(true);
        box().CloseTutorial();
    }
    // The last two of the highlight layer's children, in drawing order.
    std::pair<std::string, std::string> top() {
        // The layer is reached as the parent of other(0). It must have at least two children,
        // since the size is unsigned and size() - 2 would wrap around.
        auto& kids = box().other(0)->parent()->children();
        return {kids[kids.size() - 2]->name(), kids.back()->name()};
    }
    // Forty frames are two thirds of a second at 1/60 s, time for a message that follows a close
    // to be written.
    std::string message() {
        frames(40);
        return box().TutorialText->text;
    }
};

TEST_F(MenuTourTest, EachCloseOfTheTourKeepsOrHidesTheBoxAndActs) {
    struct Row {
        int step;
        bool stays;
        int after;
        const char* text;  // the next message, or "" when none follows
    };
    // Steps 2 and 4 hide the box without moving on: the tour goes from there to 3 and 5 when the
    // player closes the chest or the missions window.
    const Row rows[] = {
        {0, true, 1, "Improve your status, create new opportunities and prizes"},
        {1, true, 2, "Go to the “Chests” menu and open the available boxes"},
        {2, false, 2, ""},
        {3, false, 4, ""},
        {4, false, 4, ""},
        {5, true, 6, "Come to us every day and get some cool prizes!"},
        {6, false, 7, ""},
        {7, false, 8, ""},
        {8, false, 9, ""},
    };
    for (const Row& r : rows) {
        start(0, 1);
        // Emptied so that "" after the close means no message followed, whatever text the scene
        // came with.
        box().TutorialText->text = "";
        closeAt(r.step);
        EXPECT_EQ(boxShown(), r.stays) << "step " << r.step;
        EXPECT_EQ(box().step, r.after) << "step " << r.step;
        EXPECT_EQ(message(), r.text) << "step " << r.step;
    }
}

TEST_F(MenuTourTest, TheVeilComesUnderTheEntryThatIsLit) {
    start(0, 1);
    closeAt(2);
    frames(1);
    EXPECT_TRUE(box().other(0)->activeSelf());
    EXPECT_EQ(top(), std::make_pair(std::string("Dim"), std::string("Chests")));
    EXPECT_TRUE(box().other(1)->child(1)->activeInScene()) << "the lit rewards entry shows";
    // Closed on the same scene, with no start() between, so lighting Missions also has to put out
    // the entry lit by the close before.
    closeAt(3);
    frames(1);
    EXPECT_EQ(top(), std::make_pair(std::string("Dim"), std::string("Missions")));
    EXPECT_TRUE(box().other(2)->child(1)->activeInScene());
    EXPECT_FALSE(box().other(1)->child(1)->activeInScene()) << "only one entry is lit at a time";
}

TEST_F(MenuTourTest, TheCalendarTheEditorAndTheEndOfTheTour) {
    start(0, 1);
    auto* calendar = scene().findComponent<Qel_DayliReward>();
    ASSERT_NE(calendar, nullptr);
    closeAt(6);
    EXPECT_TRUE(calendar->RewardWindow->activeSelf());
    // rfind with position 0 gives 0 only when the text begins with the phrase, so "not 0" means
    // the introduction has not been said yet.
    EXPECT_NE(message().rfind("It’s time to introduce yourself", 0), 0u) << "the calendar's first day will say it";
    closeAt(7);
    frames(40);
    auto* menu = scene().findComponent<Qel_Main_Game>();
    EXPECT_TRUE(menu->StartMainWindow->activeSelf()) << "the profile editor opens";
    // The last close ends the tutorial: the stage goes from the 0 given to start() to 3, in the
    // record and in the store.
    closeAt(8);
    EXPECT_EQ(Qel_GlobalData::TutorialStage, 3);
    EXPECT_EQ(store().getInt("TutorialStage", 0), 3);
}

// Coming back after taking the first day's reward, or on a later day, the calendar has nothing to
// say: the introduction comes at once, so the tour cannot stall at the calendar.
TEST_F(MenuTourTest, TheIntroductionFollowsWhenTheCalendarCannotSpeak) {
    start(0, 1);
    auto* calendar = scene().findComponent<Qel_DayliReward>();
    // Set on the live component after start(), since the scene load creates it.
    calendar->OpenedDays[0] = 1;
    closeAt(6);
    EXPECT_EQ(message().rfind("It’s time to introduce yourself", 0), 0u);
}

TEST_F(MenuTourTest, BeforeTheGuidedMatchACloseOnlyDimsThePageAroundPlay) {
    // With Tutorial_step 0 the close at step 0 leaves the step at 0; with 1, as in the table
    // above, the same close moves it to 1.
    start(0, 0);
    closeAt(0);
    EXPECT_TRUE(box().other(0)->activeSelf());
    EXPECT_EQ(box().step, 0);
    frames(2);
    EXPECT_TRUE(scene().find("Canvas/MainWindow/TutorialLayer/Play/Tile")->activeInScene());
}

TEST_F(MenuTourTest, OnceTheTutorialIsOverNoHookFires) {
    for (int step : {0, 1, 2, 3, 5, 6, 7, 8}) {
        // Stage 3 is the value the tour's last close stores.
        start(3, 1);
        closeAt(step);
        frames(10);
        EXPECT_EQ(box().step, step);
        EXPECT_FALSE(box().other(0)->activeSelf()) << "step " << step;
        EXPECT_FALSE(scene().find("Canvas/MainWindow/TutorialLayer/Play/Tile")->activeInScene());
        EXPECT_EQ(store().getInt("TutorialStage", 0), 3);
    }
}

}  // namespace
