#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The game's local date and time. It starts at the system's local time and can be set from the
// command line, so day and week logic can be driven by tests. Times are kept as seconds on a
// plain calendar (the local time read as if it were UTC); only differences and calendar fields
// matter to the game.
class LocalClock {
  public:
    struct DateTime {
        int year = 1970;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int dayOfWeek = 4;  // 0 = Sunday
        int dayOfYear = 1;  // 1..366
    };

    // Until set() is called the clock follows the system's local time: every frame reads it again, so
    // a suspend or a clock change while the game runs moves the game's date too. `wallSeconds` gives
    // that time in the clock's seconds (the system's local time when empty).
    explicit LocalClock(std::function<int64_t()> wallSeconds = {});

    // Sets the clock from "YYYY-MM-DDTHH:MM:SS"; false (clock unchanged) on malformed text or a
    // field out of range. From then on it runs on frame time alone (reproducible runs).
    bool set(std::string_view isoText);
    // Moves the clock on (or back, for a negative amount); a clock that follows the system keeps the
    // move as an offset.
    void advance(double seconds);
    // One frame: a set clock advances by the frame's time, a following one reads the system again.
    void tick(double frameSeconds);
    bool followsSystem() const { return static_cast<bool>(wall_); }

    DateTime now() const;
    std::string isoText() const;
    int64_t epochSeconds() const { return wholeSeconds_; }

  private:
    std::function<int64_t()> wall_;  // empty once set
    int64_t offset_ = 0;             // moves made by advance() on top of the system's time
    int64_t wholeSeconds_ = 0;
    double fraction_ = 0.0;  // 0 <= fraction_ < 1, kept apart so frame steps do not drift
};

}  // namespace eng
