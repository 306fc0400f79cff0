#pragma once
#include <string>
#include <string_view>

namespace eng {

// Sound effects by name. The window build plays them through SDL2_mixer; headless runs use a silent
// device that only counts what would have played.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play(std::string_view effect, float volume = 1.f) = 0;
    virtual int playedCount() const = 0;

    // While muted, play() does nothing (the player's sound-effects switch).
    void setMuted(bool on) { muted_ = on; }
    bool muted() const { return muted_; }

  protected:
    bool muted_ = false;
};

}  // namespace eng
