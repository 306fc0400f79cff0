#pragma once
#include <cstdint>
#include <optional>

// Calendar arithmetic on the engine's local clock for the day, week and countdown logic of the menu.
// Times are whole seconds on the clock's plain calendar; a date stands for its midnight.
namespace dayclock {

struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
};

int64_t now();
Date today();
// Midnight of the date; none when the date does not exist (month 13, April 31, all zeros).
std::optional<int64_t> midnight(int year, int month, int day);
int64_t midnight(const Date& d);
Date dateOf(int64_t seconds);
// Whole days from `from` to `to`, the span truncated towards zero (23 h back is 0 days, 25 h back is -1).
int wholeDays(int64_t from, int64_t to);

}  // namespace dayclock
