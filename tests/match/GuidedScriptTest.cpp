// The guided match's script on the real guided island: what each close does, the checks of every
// frame, the heal hooks, and that nothing fires once the tutorial is over.
#include "match/Qel_GameManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/core/Scene.h"
#include "player/Qel_PlayerController.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// Starts the script at a chosen point: a test calls start(), sets the step or closes the box at a
// step, runs frames and reads the outcome. The accessors search the scene at each call because
// start() may load it several times in one test, which would leave a kept reference in the old
// scene.
class GuidedScriptTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // start() loads the real scene by name, so the assets folder and the build list have to be
        // in place first.
        eng::engine().setAssetsDir(REDAZEV_ASSETS_DIR);
        eng::engine().readBuildList();
    }
    // The guided match a moment after it starts, its welcome message closed away.
    void start(int stage = 0) {
        // Set before the load so that the scene starts up with this stage: 0 is the guided match,
        // 3 a finished tutorial.
        Qel_GlobalData::TutorialStage = stage;
        eng::engine().loadSceneNow("Tutorial");
        frames(40);  // the fighter lands; the welcome message is still on its way
        // An open message box pauses the battle. Hiding it, restoring the pace and stopping the
        // routines keeps the late welcome from reopening it in the middle of a test.
        box().TutorialObj->setActive(false);
        eng::engine().setTimeScale(1);
        box().stopAllRoutines();
    }
    Qel_TutorialManager& box() { return *scene().findComponent<Qel_TutorialManager>(); }
    Qel_PlayerController& pc() { return *scene().findWithTag("Player")->getComponent<Qel_PlayerController>(); }
    Qel_PathManager& finder() { return *scene().findComponent<Qel_PathManager>(); }
    Qel_GameManager& gm() { return *scene().findComponent<Qel_GameManager>(); }
    bool boxShown() { return box().TutorialObj->activeSelf(); }
    std::string message() { return box().TutorialText->text; }
    // Gives false for a removed object as well as a hidden one, so state() still works after the
    // barricade is gone.
    bool shown(size_t i) { return box().other(i) && box().other(i)->activeSelf(); }
    // Jumps straight to a step without playing the ones before it; the box is opened by hand so
    // that there is something to close.
    void closeAt(int step) {
        box().step = step;
        box().TutorialObj->setActive(true);
        box().CloseTutorial();
    }
    // Everything a close could touch besides the step and the box.
    std::string state() {
        // Reads like "0100000000 hp 100 route 3 step stored 0 over n". One string lets a test
        // compare everything at once and shows the difference when it fails.
        std::string s;
        for (size_t i = 0; i < 10; ++i) s += shown(i) ? '1' : '0';
        s += " hp " + std::to_string(pc().Health) + " route " + std::to_string(finder().CurBox.size());
        s += " step stored " + std::to_string(store().getInt("Tutorial_step", 0)) + " over " + (gm().GameOverWindow->activeSelf() ? "y" : "n");
        return s;
    }
    void putPlayerAt(eng::Vec2 p) { scene().findWithTag("Player")->setPosition({p.x, p.y, 0}); }
};

TEST_F(GuidedScriptTest, EachCloseKeepsOrHidesTheBoxAndMovesTheScriptOn) {
    struct Row {
        int step;
        bool stays;
        int after;
    };
    // {6, true, 7}: closing at step 6 leaves the box open and moves on to step 7. No frame runs
    // between the close and the checks, so a later move, such as 5 to 6 after the heal, is outside
    // this table.
    const Row rows[] = {{0, true, 1}, {1, true, 2}, {2, false, 2}, {3, false, 3}, {4, false, 4},
                        {5, false, 5}, {6, true, 7}, {7, false, 7}, {8, false, 9}, {9, false, 9}};
    for (const Row& r : rows) {
        start();
        closeAt(r.step);
        EXPECT_EQ(boxShown(), r.stays) << "step " << r.step;
        EXPECT_EQ(box().step, r.after) << "step " << r.step;
        EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 1) << "step " << r.step;
    }
}

TEST_F(GuidedScriptTest, ClosingWhileThePlayerMustActChangesNothingElse) {
    for (int step : {2, 3, 4}) {
        start();
        std::string before = state();
        closeAt(step);
        frames(30);
        EXPECT_EQ(state(), before) << "step " << step;
        EXPECT_FALSE(boxShown()) << "step " << step;
    }
}

TEST_F(GuidedScriptTest, TheFirstClosesLeadToTheHouse) {
    start();
    closeAt(0);
    frames(10);
    EXPECT_EQ(message(), "You need to find weapons as soon as possible. Let’s look around.");
    // Called directly rather than through closeAt(), so that the script itself has to reach step
    // 2.
    box().CloseTutorial();
    EXPECT_EQ(box().step, 2);
    EXPECT_TRUE(shown(1));  // the pointer at the navigator
    ASSERT_FALSE(finder().CurBox.empty());
    EXPECT_EQ(finder().CurBox.back()->name(), "B2");  // the route runs on through the house
    frames(20);
    EXPECT_EQ(message(), "There is a house nearby. I think you should go there.");
}

TEST_F(GuidedScriptTest, TheHouseSpeaksUpWithinFourUnits) {
    start();
    // start() left the box hidden and nothing opens it here, so the open box at the end comes from
    // the distance check.
    box().step = 2;
    eng::Vec2 house = box().other(0)->position().xy();
    putPlayerAt({house.x - 4.5f, 0.2f});
    frames(2);
    EXPECT_EQ(box().step, 2);
    putPlayerAt({house.x - 3.5f, 0.2f});
    frames(2);
    EXPECT_EQ(box().step, 3);
    frames(20);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(message(), "There is a house nearby. I think you should go there.");
}

TEST_F(GuidedScriptTest, TheHealLessonBringsUpTheButtonAndTakesAKit) {
    struct Case {
        float health, afterClose;
    };
    // Full health is cut to 90 so that there is something to heal; 80 is already low enough and
    // stays.
    for (Case c : {Case{100, 90}, Case{80, 80}}) {
        start();
        pc().Health = c.health;
        pc().KitCount = 1;
        closeAt(5);
        EXPECT_EQ(pc().Health, c.afterClose);
        ASSERT_TRUE(shown(4) && shown(5)) << "the heal button and its pointer";
        pc().HealthButton();
        EXPECT_FALSE(shown(5)) << "a press hides the pointer";
        // Six seconds at 60 frames a second, enough for the heal to finish and the next message to
        // come.
        frames(60 * 6);
        EXPECT_EQ(pc().Health, 100);
        EXPECT_EQ(pc().KitCount, 0);
        EXPECT_FALSE(shown(4)) << "the button goes once the heal is done";
        EXPECT_EQ(box().step, 6);
        EXPECT_EQ(message(), "Our area just turned red. We must leave before it turns black and starts hurting us.");
    }
}

TEST_F(GuidedScriptTest, SentOnTheBarricadeGoesAndTheRouteLeadsToTheShotgunArea) {
    start();
    // Taken before the close, since the reference turns false once its object is destroyed.
    eng::Ref<eng::Object> barricade = box().other(6);
    closeAt(6);
    frames(1);
    EXPECT_FALSE(barricade) << "the barricade is removed";
    EXPECT_EQ(box().step, 7);
    ASSERT_FALSE(finder().CurBox.empty());
    EXPECT_EQ(finder().CurBox.back()->name(), "C2");
    frames(20);
    EXPECT_EQ(message(), "I marked the next point on the map on your navigator. Let’s go!");
}

TEST_F(GuidedScriptTest, TheShotgunBotStepsOutOnlyInItsAreaAndNearItsPost) {
    start();
    box().step = 7;
    eng::Vec2 post = box().other(9)->position().xy();
    // One unit from the post is close enough, but the area is wrong, so the step holds. After
    // Travel("C2") the distance decides: 3.5 units is too far, 2.5 brings the bot out.
    putPlayerAt({post.x - 1, 0.2f});
    frames(2);
    EXPECT_EQ(box().step, 7) << "the post's area is not the player's";
    gm().Travel("C2");
    frames(45);
    ASSERT_EQ(gm().currentNameLevel, "C2");
    putPlayerAt({post.x - 3.5f, 0.2f});
    frames(2);
    EXPECT_EQ(box().step, 7);
    putPlayerAt({post.x - 2.5f, 0.2f});
    frames(2);
    EXPECT_EQ(box().step, 8);
    EXPECT_TRUE(shown(8));
    EXPECT_TRUE(finder().CurBox.empty()) << "the route is cleared, still " << finder().CurBox.size() << " " << (finder().CurBox.empty() ? "" : finder().CurBox.back()->name());
    frames(20);
    EXPECT_EQ(message(), "Be careful, he has a shotgun. It is powerful, but has a short range. Keep your distance.");
}

TEST_F(GuidedScriptTest, TheLastCloseEndsTheMatchAndStoresTheStep) {
    start();
    closeAt(9);
    frames(40);
    EXPECT_TRUE(gm().GameOverWindow->activeSelf());
    EXPECT_EQ(Qel_GlobalData::Tutorial_step, 1);
    EXPECT_EQ(store().getInt("Tutorial_step", 0), 1);
}

// A player who comes back to the guided scene once the tutorial is over sees no script at all.
TEST_F(GuidedScriptTest, OnceTheTutorialIsOverNoHookFires) {
    for (int step : {0, 1, 2, 5, 6, 7, 8, 9}) {
        start(3);
        std::string before = state();
        closeAt(step);
        eng::Vec2 house = box().other(0)->position().xy();
        // With step 2 this spot, one unit from the house, would set off the house check in the
        // guided match.
        putPlayerAt({house.x - 1, 0.2f});
        frames(40);
        EXPECT_EQ(box().step, step);
        EXPECT_EQ(state(), before) << "step " << step;
        EXPECT_EQ(Qel_GlobalData::Tutorial_step, 0);
    }
}

}  // namespace
