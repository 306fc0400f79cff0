#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

// Where the match's bots stand, taken once a frame and read by every bot that chooses an enemy, so
// that no bot asks each of the others for its place. Entries follow the order of the match's list of
// bots; a destroyed bot keeps its entry with no object. A bot joining or leaving the list calls for a
// fresh copy at once, so a bot never reads a list other than the match's own.
class BotPositions {
  public:
    struct Entry {
        eng::Object* bot = nullptr;
        eng::Vec2 position;
    };

    // The copy of this frame, taken now if there is none yet.
    const std::vector<Entry>& take(const std::vector<eng::Ref<eng::Object>>& bots);
    void invalidate() { taken_ = false; }
    // Whether `bot` is in the list the last copy was taken from.
    bool listed(const eng::Object* bot) const;

  private:
    std::vector<Entry> entries_;
    uint64_t frame_ = 0;
    bool taken_ = false;
};
