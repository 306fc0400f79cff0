#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// The battle with its screen sticks, driven by desktop keys as a player presses them: an event when a
// key goes down or up, nothing in the frames between.
class DesktopKeysTest : public ProfileFixture {
protected:
    Qel_PlayerController& battle() {
        Qel_GlobalData::TutorialStage = 3;
        eng::engine().readBuildList();
        eng::engine().loadSceneNow("Game");
        frames(10);
        return *scene().find("Player")->getComponent<Qel_PlayerController>();
    }
    void send(eng::InputEvent::Kind kind, const char* key) { eng::engine().input().push({kind, 0, 0, 0, key}); }
    float walked(Qel_PlayerController& pc, int n) {
        const float from = pc.object().position().x;
        frames(n);
        return pc.object().position().x - from;
    }
};

// A key held keeps the fighter walking through frames without key events, and letting it go stops
// it; a key pressed while a window over the match has the keys walks the fighter once it closes.
TEST_F(DesktopKeysTest, HeldKeysWalkUntilLetGoAndCountAgainAfterAWindow) {
    auto& pc = battle();
    send(eng::InputEvent::Kind::KeyDown, "d");
    frames(10);
    const float held = walked(pc, 30);
    EXPECT_GT(held, 1.f) << "still held";
    send(eng::InputEvent::Kind::KeyUp, "d");
    frames(20);
    EXPECT_LT(std::fabs(walked(pc, 30)), held / 10) << "let go";

    send(eng::InputEvent::Kind::KeyDown, "escape");
    frames(1);
    send(eng::InputEvent::Kind::KeyUp, "escape");
    frames(10);
    ASSERT_EQ(eng::engine().time().timeScale, 0.f) << "the settings window is open";
    send(eng::InputEvent::Kind::KeyDown, "a");
    frames(10);
    send(eng::InputEvent::Kind::KeyDown, "escape");
    frames(1);
    send(eng::InputEvent::Kind::KeyUp, "escape");
    frames(10);
    ASSERT_GT(eng::engine().time().timeScale, 0.f) << "the window is closed";
    EXPECT_LT(walked(pc, 30), -1.f) << "the key held since the window was open walks left";
}

}  // namespace
