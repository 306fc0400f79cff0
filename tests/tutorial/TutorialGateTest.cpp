#include "tutorial/TutorialGate.h"

#include "tutorial/Qel_TutorialManager.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

class TutorialGateTest : public ProfileFixture {};

// Stage 1 and 2 are never set by the game but may come from a store: they are "not over" without
// being the guided match, and every hook must keep telling the two apart.
TEST_F(TutorialGateTest, StagesAndStepsAnswerByName) {
    struct Row {
        int stage;
        bool finished, guided, inBetween, atHouse, notOverAtHouse;
    };
    const Row rows[] = {
        {0, false, true, false, true, true},
        {1, false, false, true, false, true},
        {2, false, false, true, false, true},
        {3, true, false, false, false, false},
    };
    Qel_TutorialManager box;
    box.step = tutorial::House;
    for (const Row& r : rows) {
        Qel_GlobalData::TutorialStage = r.stage;
        EXPECT_EQ(tutorial::finished(), r.finished) << r.stage;
        EXPECT_EQ(tutorial::guidedMatch(), r.guided) << r.stage;
        EXPECT_EQ(tutorial::inBetween(), r.inBetween) << r.stage;
        EXPECT_EQ(tutorial::at(&box, tutorial::House), r.atHouse) << r.stage;
        EXPECT_EQ(tutorial::notOverAt(&box, tutorial::House), r.notOverAtHouse) << r.stage;
        EXPECT_FALSE(tutorial::at(&box, tutorial::PistolBot)) << r.stage;
        EXPECT_FALSE(tutorial::at(nullptr, tutorial::House)) << r.stage;
    }
}

TEST_F(TutorialGateTest, MovingOnChangesTheBoxStepAndNothingWithoutABox) {
    Qel_TutorialManager box;
    box.step = tutorial::House;
    tutorial::moveTo(&box, tutorial::PistolBot);
    EXPECT_EQ(box.step, 4);
    tutorial::moveTo(nullptr, tutorial::Heal);  // no crash, nothing to move
}

}  // namespace
