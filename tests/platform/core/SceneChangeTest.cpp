/*
 * Checks that loadScene only takes effect once the frame ends: the old scene stays current until a
 * frame has run, then the new one appears with its index from the build list.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/platform/EngineTestUtil.h"

namespace {
using namespace eng;

using SceneChangeTest = eng::test::EngineFixture;

TEST_F(SceneChangeTest, LoadHappensAtTheEndOfTheFrame) {
    engine().readBuildList();
    emptyScene("Before");
    engine().loadScene("Sandbox");
    EXPECT_EQ(engine().scene()->name(), "Before");  // still this frame
    frames(1);
    ASSERT_NE(engine().scene(), nullptr);
    EXPECT_EQ(engine().scene()->name(), "Sandbox");
    EXPECT_EQ(engine().scene()->buildIndex(), engine().buildIndexOf("Sandbox"));
    EXPECT_EQ(engine().buildIndexOf("Main"), 0);
}

}  // namespace
