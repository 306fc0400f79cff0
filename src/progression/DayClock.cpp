/*
 * Turns the engine clock's seconds into calendar dates and back, counting days of 86400 s from
 * 1970-01-01.
 */
#include "progression/DayClock.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"

namespace dayclock {

using namespace std::chrono;

int64_t now() { return eng::engine().clock().epochSeconds(); }

Date today() { return dateOf(now()); }

std::optional<int64_t> midnight(int y, int m, int d) {
    // Checked before the casts, which would turn negative values into large unsigned ones.
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return static_cast<int64_t>(sys_days{date}.time_since_epoch().count()) * 86400;
}

// A date that does not exist gives 0, the same as 1970-01-01.
int64_t midnight(const Date& d) { return midnight(d.year, d.month, d.day).value_or(0); }

Date dateOf(int64_t seconds) {
    // Rounds down before 1970 too: -1 gives day -1, 1969-12-31, where plain division would give
    // day 0.
    const int64_t dayCount = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const year_month_day date{sys_days{days{dayCount}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

int wholeDays(int64_t from, int64_t to) { return static_cast<int>((to - from) / 86400); }

}  // namespace dayclock
