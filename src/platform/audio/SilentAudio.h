#pragma once
#include <deque>
#include <string>

#include "platform/audio/Audio.h"

namespace eng {

// The device for headless runs and tests: plays nothing, counts every call and keeps the latest names.
class SilentAudio : public Audio {
  public:
    static constexpr std::size_t kRemembered = 64;

    void play(std::string_view effect, float volume = 1.f) override;
    int playedCount() const override { return count_; }

    // Most recent last; at most kRemembered names.
    const std::deque<std::string>& recent() const { return recent_; }
    std::string lastEffect() const { return recent_.empty() ? std::string() : recent_.back(); }
    float lastVolume() const { return lastVolume_; }
    int countOf(std::string_view effect) const;  // among the remembered ones
    void clear();

  private:
    int count_ = 0;
    float lastVolume_ = 0.f;
    std::deque<std::string> recent_;
};

}  // namespace eng
