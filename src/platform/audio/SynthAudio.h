#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundRecipe.h"

struct Mix_Chunk;

namespace eng {

// Sound through SDL2_mixer. Every effect of the bank is synthesized once at start into a mixer chunk;
// play() then only starts a free channel at the asked volume. Unknown names play nothing (logged once).
class SynthAudio : public Audio {
  public:
    // Opens the device (44100 Hz stereo) and renders the bank; nullptr if there is no usable device.
    // Problems go to the log, or into `messages` when given (for a caller off the main thread).
    static std::unique_ptr<SynthAudio> open(const SoundBank& bank, std::vector<std::string>* messages = nullptr);
    ~SynthAudio() override;
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    void play(std::string_view effect, float volume = 1.f) override;
    int playedCount() const override { return played_; }  // effects actually started

    bool has(std::string_view effect) const { return effects_.find(effect) != effects_.end(); }
    int sampleRate() const { return rate_; }
    int effectCount() const { return static_cast<int>(effects_.size()); }

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    struct Effect {
        std::vector<unsigned char> data;  // device-format samples the chunk points at
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };
    SynthAudio() = default;
    bool build(const SoundBank& bank);

    std::map<std::string, Effect, std::less<>> effects_;
    std::set<std::string, std::less<>> warned_;
    float master_ = 1.f;
    int rate_ = 0;
    int played_ = 0;
};

// Opens the sound device and renders the bank on a thread of its own, so the window's start does not
// wait for it (a machine without a device can take a tenth of a second to say so), nor the game's end:
// destroyed before the answer, it leaves the thread to close what it opens. Effects asked for before it
// is ready are not played; then it plays through the synthesizer, or silently without one.
class DeferredAudio : public Audio {
  public:
    explicit DeferredAudio(SoundBank bank);
    ~DeferredAudio() override;
    void play(std::string_view effect, float volume = 1.f) override;
    int playedCount() const override;
    void waitUntilOpen();
    Audio* opened() const { return audio_.get(); }  // null until the device question is settled

  private:
    struct Opening;
    Audio* ready();
    std::vector<std::string> messages_;
    std::unique_ptr<Audio> audio_;
    std::shared_ptr<Opening> opening_;  // none in the browser, which opens the device itself
    SoundBank bank_;                      // what the browser opens it with
    bool settled_ = false;  // the device question is answered and audio_ holds the answer
};

// The audio service for a run: the synthesizer from the sound file when a window is shown and a device
// opens, otherwise the silent device.
std::unique_ptr<Audio> openAudio(const std::filesystem::path& soundsFile, bool headless);
// The same without waiting for the device: a DeferredAudio when a window is shown.
std::unique_ptr<Audio> openAudioInBackground(const std::filesystem::path& soundsFile, bool headless);

}  // namespace eng
