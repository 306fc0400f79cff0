#pragma once

#include <cstdint>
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

    LocalClock();

    // Sets the clock from "YYYY-MM-DDTHH:MM:SS"; false (clock unchanged) on malformed text or a
    // field out of range.
    bool set(std::string_view isoText);
    // Moves the clock on (or back, for a negative amount).
    void advance(double seconds);

    DateTime now() const;
    std::string isoText() const;
    int64_t epochSeconds() const { return wholeSeconds_; }

  private:
    int64_t wholeSeconds_ = 0;
    double fraction_ = 0.0;  // 0 <= fraction_ < 1, kept apart so frame steps do not drift
};

}  // namespace eng
