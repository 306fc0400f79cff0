/*
 * Unmuted plays update a running total, the last volume and a bounded queue of names, so the total
 * can exceed what the queue still holds.
 */
#include "platform/audio/SilentAudio.h"

#include <algorithm>

namespace eng {

void SilentAudio::play(std::string_view effect, float volume) {
    if (muted_) return;
    ++count_;
    lastVolume_ = volume;
    recent_.emplace_back(effect);
    // The 65th name pushes out the first.
    if (recent_.size() > kRemembered) recent_.pop_front();
}

int SilentAudio::countOf(std::string_view effect) const {
    return static_cast<int>(std::count(recent_.begin(), recent_.end(), effect));
}

void SilentAudio::clear() {
    count_ = 0;
    lastVolume_ = 0.f;
    recent_.clear();
}

}  // namespace eng
