/*
 * Keeps local time as one count of seconds and works out date fields and text from it on request.
 * While wall_ holds a function, tick replaces the count with the wall time plus offset_, the sum
 * of the moves made by advance. A successful set empties wall_ and clears offset_; from then on
 * tick goes through advance, and fraction_ carries the part of a second left over between frames.
 */
#include "platform/core/LocalClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace eng {

namespace {

using namespace std::chrono;

int64_t toSeconds(const year_month_day& date, int hour, int minute, int second) {
    const auto dayCount = sys_days{date}.time_since_epoch().count();
    // The day count is widened before multiplying, so dates after 2038 do not overflow. 1970-01-02
    // 00:00:10 gives 1 * 86400 + 10 = 86410.
    return static_cast<int64_t>(dayCount) * 86400 + hour * 3600 + minute * 60 + second;
}

// Does no bounds check: from + count must lie within the text, which set ensures by testing the
// length first. Signs and spaces are refused.
std::optional<int> digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

int64_t localSecondsAt(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // tm_sec can be 60 on a leap second; fold it into the minute's last second.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return toSeconds(date, local.tm_hour, local.tm_min, second);
}

// The system's local time, read every frame: the time zone is worked through once a second, when the
// system's clock shows another second.
class SystemLocalSeconds {
  public:
    int64_t operator()() {
        const std::time_t now = std::time(nullptr);
        if (now != last_) {
            last_ = now;
            local_ = localSecondsAt(now);
        }
        return local_;
    }

  private:
    std::time_t last_ = -1;
    int64_t local_ = 0;
};

}  // namespace

// wholeSeconds_ is initialised by calling wall_, which works because wall_ is declared before it
// in the class; keep that order.
LocalClock::LocalClock(std::function<int64_t()> wallSeconds)
    : wall_(wallSeconds ? std::move(wallSeconds) : std::function<int64_t()>(SystemLocalSeconds{})),
      wholeSeconds_(wall_()) {}

void LocalClock::tick(double frameSeconds) {
    if (!wall_) {
        advance(frameSeconds);
        return;
    }
    wholeSeconds_ = wall_() + offset_;
}

bool LocalClock::set(std::string_view text) {
    // Layout: YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    const auto y = digits(text, 0, 4);
    const auto mo = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2);
    const auto mi = digits(text, 14, 2);
    const auto s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) {
        return false;
    }
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // ok() refuses days the month lacks, such as 30 February. Members are written only after this
    // last check.
    if (*y < 1 || !date.ok() || *h > 23 || *mi > 59 || *s > 59) {
        return false;
    }
    wholeSeconds_ = toSeconds(date, *h, *mi, *s);
    fraction_ = 0.0;
    wall_ = nullptr;
    offset_ = 0;
    return true;
}

void LocalClock::advance(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    // The calendar holds the years 1 to 9999; moves past either end stop there.
    constexpr double kFirst = -62135596800.0, kLast = 253402300799.0;
    const double total = fraction_ + seconds;
    // Rounding down keeps the fraction in [0, 1) for moves back too: 0.25 - 0.5 = -0.25 gives
    // whole -1 and fraction 0.75.
    const double whole = std::floor(total);
    const double next = static_cast<double>(wholeSeconds_) + whole;
    const int64_t before = wholeSeconds_;
    // Compared as doubles, because casting a value outside int64_t's range is undefined.
    if (next < kFirst || next > kLast) {
        wholeSeconds_ = static_cast<int64_t>(std::clamp(next, kFirst, kLast));
        fraction_ = 0;
    } else {
        wholeSeconds_ += static_cast<int64_t>(whole);
        fraction_ = total - whole;
    }
    // Records the move really made, after any stop at an end of the calendar, not the one asked
    // for.
    offset_ += wholeSeconds_ - before;
}

LocalClock::DateTime LocalClock::now() const {
    // Division rounds toward zero, so negative counts are rounded down by hand: -1 gives day -1
    // and second 86399, which is 1969-12-31 23:59:59.
    const auto dayCount =
        static_cast<int>(wholeSeconds_ >= 0 ? wholeSeconds_ / 86400 : -((-wholeSeconds_ + 86399) / 86400));
    const int64_t secondOfDay = wholeSeconds_ - static_cast<int64_t>(dayCount) * 86400;
    const sys_days days{std::chrono::days{dayCount}};
    const year_month_day date{days};
    const sys_days newYear{date.year() / January / 1};

    DateTime out;
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    out.dayOfWeek = static_cast<int>(weekday{days}.c_encoding());
    out.dayOfYear = static_cast<int>((days - newYear).count()) + 1;
    return out;
}

std::string LocalClock::isoText() const {
    const DateTime t = now();
    char buffer[32];
    // This is the layout set accepts, so the text can be fed back to it.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

}  // namespace eng
