/*
 * Exercises opening an audio device and playing named effects, with SDL's driver picked through
 * the SDL_AUDIODRIVER environment variable. The fixture saves that variable, sets it to the dummy
 * driver and clears the shared log, and tests switch it to a name with no driver behind it to
 * force the silent fallback. Outcomes are read from the played count, the dynamic type of the
 * device and the logged lines.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/SynthAudio.h"

namespace eng {
namespace {

std::filesystem::path soundsFile() {
    return std::filesystem::path(REDAZEV_ASSETS_DIR) / "data" / "sounds.json";
}

// Runs against SDL's dummy audio driver, so the mixer path is exercised on machines without sound.
class SynthAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old value is copied into a string because a later setenv may invalidate the pointer
        // from getenv. hadDriver_ tells an unset variable from an empty one, so TearDown can put
        // back either state.
        const char* old = std::getenv("SDL_AUDIODRIVER");
        saved_ = old ? old : "";
        hadDriver_ = old != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log().clear();
    }
    void TearDown() override {
        if (hadDriver_)
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    std::string saved_;
    bool hadDriver_ = false;
};

// Counts lines, not occurrences: a line holding the text twice adds one.
int linesContaining(const std::string& text) {
    auto& l = log().lines();
    return int(std::count_if(l.begin(), l.end(), [&](auto& s) { return s.find(text) != std::string::npos; }));
}

TEST_F(SynthAudioTest, PlaysKnownEffectsAndIgnoresUnknownOnes) {
    auto bank = loadSoundBank(soundsFile());
    auto audio = SynthAudio::open(bank);
    ASSERT_TRUE(audio) << "dummy device did not open";
    EXPECT_EQ(audio->sampleRate(), 44100);
    EXPECT_EQ(audio->effectCount(), int(bank.effects.size()));
    EXPECT_TRUE(audio->has("shot_sniper"));

    audio->play("shot_pistol");
    audio->play("coin", 0.3f);
    audio->play("hit", 0.f);  // silent: not started
    EXPECT_EQ(audio->playedCount(), 2);

    audio->play("kazoo");
    audio->play("kazoo");
    EXPECT_EQ(audio->playedCount(), 2);
    EXPECT_EQ(linesContaining("kazoo"), 1) << "an unknown name is reported once";

    // More at once than there are channels: the oldest give way, nothing fails.
    for (int i = 0; i < 40; ++i) audio->play("shot_ak47", 0.8f);
    // 2 from before plus 40 here: a play that displaces an older sound still counts.
    EXPECT_EQ(audio->playedCount(), 42);
}

TEST_F(SynthAudioTest, FallsBackToSilenceWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto audio = openAudio(soundsFile(), false);
    ASSERT_TRUE(audio);
    EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    EXPECT_GE(linesContaining("audio:"), 1);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver would open here, so the silence comes from the flag alone. The temporary
    // owner lives until the end of the statement, which keeps the pointer from get() valid for the
    // comparison.
    EXPECT_NE(dynamic_cast<SilentAudio*>(openAudio(soundsFile(), true).get()), nullptr)
        << "headless is silent";
    EXPECT_NE(dynamic_cast<SynthAudio*>(openAudio(soundsFile(), false).get()), nullptr);
}

TEST_F(SynthAudioTest, OpensInTheBackgroundAndThenPlays) {
    struct Case {
        const char* driver;
        bool synth;
    };
    for (Case c : {Case{"dummy", true}, Case{"no_such_driver", false}}) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        auto audio = openAudioInBackground(soundsFile(), false);
        auto* deferred = dynamic_cast<DeferredAudio*>(audio.get());
        ASSERT_NE(deferred, nullptr) << c.driver;
        // Without this wait, opened() would depend on how far the background opening has come, and
        // the next setenv could run while that opening still needs the variable.
        deferred->waitUntilOpen();
        EXPECT_EQ(dynamic_cast<SynthAudio*>(deferred->opened()) != nullptr, c.synth) << c.driver;
        deferred->play("shot_ak47");
        EXPECT_EQ(deferred->playedCount(), 1) << c.driver << ": played, or counted by the silent device";
    }
    EXPECT_GE(linesContaining("audio:"), 1) << "the failed opening is logged on the main thread";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace eng
