#include "platform/core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace eng {

int roundHalfEven(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5) {
        rounded = floor + 1.0;
    } else if (diff == 0.5) {
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (rounded <= lo) {
        return std::numeric_limits<int>::min();
    }
    if (rounded >= hi) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(rounded);
}

std::string shortestText(float value) {
    if (value == 0.0f) {
        return "0";  // no "-0" on screen
    }
    // Plain notation for the numbers players see; very large or tiny values fall back to the
    // shortest form with an exponent.
    std::array<char, 64> buffer{};
    const float magnitude = std::fabs(value);
    const bool plain = std::isfinite(value) && magnitude >= 1e-5f && magnitude < 1e15f;
    const auto format = plain ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace eng
