/*
 * Checks that the silent player counts every call, remembers only the latest kRemembered names,
 * and forgets both on clear().
 */
#include <gtest/gtest.h>

#include "platform/audio/SilentAudio.h"

namespace eng {
namespace {

TEST(SilentAudio, CountsEveryCallAndKeepsTheLatestNames) {
    SilentAudio audio;
    audio.play("shot_pistol", 0.5f);
    audio.play("coin");
    audio.play("no_such_effect");
    EXPECT_EQ(audio.playedCount(), 3);
    EXPECT_EQ(audio.lastEffect(), "no_such_effect");
    EXPECT_EQ(audio.lastVolume(), 1.f);
    EXPECT_EQ(audio.countOf("coin"), 1);

    // With the 3 calls above this makes kRemembered + 13, and the new names alone are enough to
    // push out "coin".
    for (std::size_t i = 0; i < SilentAudio::kRemembered + 10; ++i) audio.play("hit");
    EXPECT_EQ(audio.playedCount(), int(SilentAudio::kRemembered) + 13);
    EXPECT_EQ(audio.recent().size(), SilentAudio::kRemembered);
    EXPECT_EQ(audio.countOf("coin"), 0) << "oldest names drop out";

    audio.clear();
    EXPECT_EQ(audio.playedCount(), 0);
    EXPECT_EQ(audio.lastEffect(), "");
}

}  // namespace
}  // namespace eng
