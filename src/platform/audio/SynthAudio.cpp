#include "platform/audio/SynthAudio.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/audio/SilentAudio.h"

namespace eng {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 16;  // effects that may sound at once

// Converts mono float samples to the device's format and channel count.
std::vector<unsigned char> toDeviceFormat(const std::vector<float>& mono, int rate, Uint16 format,
                                          int channels) {
    SDL_AudioCVT cvt;
    // The rate is the same on both sides, so only sample format and channel count change.
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0)
        return {};
    const int bytes = static_cast<int>(mono.size() * sizeof(float));
    // SDL converts in place, and intermediate stages can need more room than the input, hence the
    // len_mult factor. The buffer is cut to the real result length afterwards.
    std::vector<unsigned char> buf(static_cast<std::size_t>(bytes) * std::max(cvt.len_mult, 1));
    std::memcpy(buf.data(), mono.data(), static_cast<std::size_t>(bytes));
    if (cvt.needed) {
        cvt.buf = buf.data();
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) < 0) return {};
        buf.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        buf.resize(static_cast<std::size_t>(bytes));
    }
    return buf;
}

}  // namespace

void SynthAudio::ChunkFree::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

std::unique_ptr<SynthAudio> SynthAudio::open(const SoundBank& bank, std::vector<std::string>* messages) {
    auto say = [&](const std::string& m) {
        if (messages)
            messages->push_back(m);
        else
            log().write(m);
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        say(std::string("audio: no sound system: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) < 0) {
        say(std::string("audio: cannot open the device: ") + Mix_GetError());
        // No SynthAudio exists yet whose destructor could do this, so the successful init is
        // balanced by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SynthAudio> audio(new SynthAudio());
    if (!audio->build(bank)) return nullptr;  // the destructor closes the device
    return audio;
}

bool SynthAudio::build(const SoundBank& bank) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The mixer may have settled on other values than those requested, so rendering follows what
    // it reports.
    if (!Mix_QuerySpec(&rate, &format, &channels)) return false;
    rate_ = rate;
    master_ = bank.master;
    Mix_AllocateChannels(kChannels);
    for (auto& [name, recipe] : bank.effects) {
        Effect e;
        e.data = toDeviceFormat(renderSound(recipe, rate), rate, format, channels);
        // An effect that cannot be converted or loaded is left out, and play() then treats its
        // name as unknown; the rest of the bank still works.
        if (e.data.empty()) continue;
        // The chunk refers to these bytes without copying them. Moving the Effect into the map is
        // fine because a moved vector keeps its storage.
        e.chunk.reset(Mix_QuickLoad_RAW(e.data.data(), static_cast<Uint32>(e.data.size())));
        if (!e.chunk) continue;
        effects_.emplace(name, std::move(e));
    }
    return true;
}

SynthAudio::~SynthAudio() {
    // Channels stop first so that the mixer is not reading samples while they are freed.
    Mix_HaltChannel(-1);
    effects_.clear();  // chunks go before the device closes
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SynthAudio::play(std::string_view effect, float volume) {
    if (muted_) return;
    auto it = effects_.find(effect);
    if (it == effects_.end()) {
        // The insertion succeeds only the first time a name is seen, which limits the log to one
        // line per name.
        if (warned_.emplace(effect).second)
            log().write("audio: unknown effect \"" + std::string(effect) + "\"");
        return;
    }
    // Volume 0.5 with master 0.8 gives 0.4 * 128, rounded to 51. A level that rounds to 0 takes no
    // channel.
    const int level = static_cast<int>(std::lround(std::clamp(volume * master_, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (level <= 0) return;
    // A free channel, else the one playing the longest: a new shot matters more than an old tail.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    // Halting before the volume change keeps the old sound's tail from jumping to the new level.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, level);
    if (Mix_PlayChannel(channel, it->second.chunk.get(), 0) >= 0) ++played_;
}

// What the opening thread hands over. The thread holds it too, so a game that ends before the device
// has answered need not wait for it: the thread then closes what it opened itself.
struct DeferredAudio::Opening {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    std::unique_ptr<Audio> audio;
    std::vector<std::string> messages;
};

DeferredAudio::DeferredAudio(SoundBank bank) {
    // In the browser, with no thread to open it on, the device opens with the first effect asked for:
    // that comes from a touch or a key, after which the page lets sound play.
    if constexpr (kBrowser) {
        bank_ = std::move(bank);
        return;
    }
    opening_ = std::make_shared<Opening>();
    std::thread([opening = opening_, bank = std::move(bank)] {
        std::vector<std::string> messages;
        std::unique_ptr<Audio> audio = SynthAudio::open(bank, &messages);
        std::unique_lock lock(opening->mutex);
        if (opening->abandoned) {
            lock.unlock();
            audio.reset();
            return;
        }
        opening->audio = std::move(audio);
        opening->messages = std::move(messages);
        opening->finished = true;
        opening->done.notify_all();
    }).detach();
}

DeferredAudio::~DeferredAudio() {
    if (!opening_) return;
    std::lock_guard lock(opening_->mutex);
    opening_->abandoned = true;
}

Audio* DeferredAudio::ready() {
    if (settled_) return audio_.get();
    if (!opening_) {
        audio_ = SynthAudio::open(bank_, &messages_);
    } else {
        std::lock_guard lock(opening_->mutex);
        if (!opening_->finished) return nullptr;
        audio_ = std::move(opening_->audio);
        messages_ = std::move(opening_->messages);
    }
    settled_ = true;
    for (auto& m : messages_) log().write(m);
    messages_.clear();
    if (!audio_) audio_ = std::make_unique<SilentAudio>();
    return audio_.get();
}

void DeferredAudio::play(std::string_view effect, float volume) {
    // Muting is settled here because the flag is not passed on to the inner device.
    if (muted_) return;
    if (Audio* a = ready()) a->play(effect, volume);
}

// Stays 0 until play() or waitUntilOpen() has collected the device, even if it is already open.
int DeferredAudio::playedCount() const {
    return audio_ ? audio_->playedCount() : 0;
}

void DeferredAudio::waitUntilOpen() {
    if (opening_) {
        std::unique_lock lock(opening_->mutex);
        opening_->done.wait(lock, [&] { return opening_->finished; });
    }
    ready();
}

// The sound file is read only when not headless.
std::unique_ptr<Audio> openAudio(const std::filesystem::path& soundsFile, bool headless) {
    if (!headless) {
        if (auto synth = SynthAudio::open(loadSoundBank(soundsFile))) return synth;
    }
    return std::make_unique<SilentAudio>();
}

std::unique_ptr<Audio> openAudioInBackground(const std::filesystem::path& soundsFile, bool headless) {
    if (headless) return std::make_unique<SilentAudio>();
    return std::make_unique<DeferredAudio>(loadSoundBank(soundsFile));  // a bad file still fails here
}

}  // namespace eng
