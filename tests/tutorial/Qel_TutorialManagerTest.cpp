/*
 * Checks when the tutorial's message box appears, when it stops the game and what closing it does,
 * on a scene with just the manager and its box. ShowMessage waits out its delay in game time, then
 * shows the box and, outside the menu, sets the time scale to 0; CloseTutorial starts time again
 * and hides the box unless the current step has another text to follow.
 */
#include "tutorial/Qel_TutorialManager.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using nlohmann::json;
using profile_test::ProfileFixture;

json boxScene() {
    return {{"objects",
             {{{"name", "Tutorial"},
               {"components", {{{"type", "Qel_TutorialManager"}, {"TutorialText", "Tutorial/Box/Text"}, {"TutorialObj", "Tutorial/Box"}}}},
               {"children",
                {{{"name", "Box"}, {"active", false}, {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}}}}}}}};
}

class TutorialManagerTest : public ProfileFixture {
protected:
    Qel_TutorialManager& box() { return *scene().find("Tutorial")->getComponent<Qel_TutorialManager>(); }
    bool shown() { return scene().find("Tutorial/Box")->activeSelf(); }
    std::string message() { return scene().find("Tutorial/Box/Text")->getComponent<eng::Text>()->text; }
};

TEST_F(TutorialManagerTest, ABattleSceneIsPausedWhileTheBoxShowsAndCloseResumes) {
    load(boxScene(), "Game");
    // Half a second is 30 frames: the box is still hidden after 20 and shown after 40.
    box().ShowMessage("first", 0.5f);
    frames(20);
    EXPECT_FALSE(shown());
    frames(20);
    EXPECT_TRUE(shown());
    EXPECT_EQ(message(), "first");
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 0);
    box().step = 4;  // a step whose close hides the box
    box().CloseTutorial();
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 1);
    EXPECT_FALSE(shown());
}

TEST_F(TutorialManagerTest, TheMenuIsNotPaused) {
    eng::engine().readBuildList();  // "Main" is build index 0
    load(boxScene(), "Main");
    // The test means nothing unless the scene really has the menu's index, so it stops here
    // otherwise.
    ASSERT_EQ(scene().buildIndex(), 0);
    box().ShowMessage("hello", 0);
    frames(2);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 1);
}

TEST_F(TutorialManagerTest, TheMessageWhoseDelayEndsLastIsShown) {
    load(boxScene(), "Game");
    box().ShowMessage("late", 1.0f);
    box().ShowMessage("early", 0.2f);
    // 90 frames would cover both delays, but the early message stops time after about 12, with
    // some 48 frames of the other delay left. The 60 frames after the close let it end.
    frames(90);
    EXPECT_EQ(message(), "early");  // the pause holds the later one back until the box is closed
    box().CloseTutorial();
    frames(60);
    EXPECT_EQ(message(), "late");
}

TEST_F(TutorialManagerTest, CloseKeepsTheBoxAtTheStepsWhereTheNextTextFollows) {
    struct Row {
        const char* scene;
        int tutorialStep;
        int step;
        bool stays;
    };
    // The same step can differ by scene and tutorial step: step 0 keeps the box in "Tutorial" and
    // in "Main" at tutorial step 1, but not in "Main" at tutorial step 0.
    const Row rows[] = {{"Tutorial", 0, 0, true}, {"Tutorial", 0, 6, true}, {"Tutorial", 0, 2, false},
                        {"Main", 1, 0, true},     {"Main", 1, 5, true},     {"Main", 1, 3, false},
                        {"Main", 0, 0, false}};
    for (const auto& r : rows) {
        Qel_GlobalData::Tutorial_step = r.tutorialStep;
        load(boxScene(), r.scene);
        // Shown directly, with no message and no delay, so that only the close is tested.
        scene().find("Tutorial/Box")->setActive(true);
        box().step = r.step;
        box().CloseTutorial();
        EXPECT_EQ(shown(), r.stays) << r.scene << " step " << r.step;
    }
}

}  // namespace
