/*
 * Rounds doubles to int and converts floating-point numbers to and from text. Where the standard
 * library has floating-point to_chars and from_chars they do the work; otherwise fmt writes and
 * the C parsers read. readReal is lenient and falls back to 0, while parseReal accepts a text only
 * when the number fills all of it: "12px" reads as 12 but parses to nothing.
 */
#include "platform/core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <type_traits>
#include <limits>

#ifndef __cpp_lib_to_chars
#include <fmt/format.h>
#endif

namespace eng {

namespace {
#ifndef __cpp_lib_to_chars
// A C++ library without floating-point to_chars and from_chars (the browser build's): fmt writes the
// same shortest digits, in plain notation below, and strtod reads them (the page's locale is "C").
std::string plainNotation(const std::string& shortest) {
    // Moves the decimal point by the exponent: "1.5e-05" has digits "15" and point -4, so four
    // zeros go between "0." and the digits, giving "0.000015". "1.2e+10" has point 11 and two
    // digits, so nine zeros follow them.
    const auto e = shortest.find('e');
    if (e == std::string::npos) return shortest;
    const bool negative = shortest[0] == '-';
    std::string digits;
    for (char c : shortest.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    const int point = 1 + std::atoi(shortest.c_str() + e + 1);  // digits before the decimal point
    std::string out = negative ? "-" : "";
    if (point <= 0) return out + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    if (point >= static_cast<int>(digits.size()))
        return out + digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    return out + digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
}
#endif
}  // namespace

int roundHalfEven(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double floor = std::floor(value);
    // Taking the floor keeps this in [0, 1) for negative values too: -2.5 has floor -3 and diff
    // 0.5, and since -3 is odd the result is -2.
    const double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5) {
        rounded = floor + 1.0;
    } else if (diff == 0.5) {
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Limiting must come before the cast, because converting a double outside the int range is
    // undefined. Infinities end up here as well and give the nearest limit.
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
    const float magnitude = std::fabs(value);
    const bool plain = std::isfinite(value) && magnitude >= 1e-5f && magnitude < 1e15f;
#ifdef __cpp_lib_to_chars
    std::array<char, 64> buffer{};
    const auto format = plain ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
#else
    const std::string shortest = fmt::format("{}", value);
    return plain ? plainNotation(shortest) : shortest;
#endif
}

template <typename Real>
Real readReal(std::string_view text) {
    Real value = 0;
#ifdef __cpp_lib_to_chars
    // On failure from_chars leaves value untouched, so the initial 0 is the answer for text
    // without a number.
    std::from_chars(text.data(), text.data() + text.size(), value);
#else
    // A string_view need not end in a zero byte, which strtod relies on to stop.
    const std::string copy(text);
    char* end = nullptr;
    const double read = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str()) value = static_cast<Real>(read);
#endif
    return value;
}
// The header only declares the templates, so other source files can link just the types
// instantiated here.
template float readReal<float>(std::string_view);
template double readReal<double>(std::string_view);

template <typename Real>
std::optional<Real> parseReal(std::string_view text) {
    Real value = 0;
#ifdef __cpp_lib_to_chars
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
#else
    // What from_chars refuses, strtod would take: spaces, a plus sign, hexadecimal.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    // A successful strtod doesn't reset errno, so an old ERANGE would make a good number look out
    // of range.
    errno = 0;
    // Floats go through strtof so the range check uses float limits: 1e39 fits a double but is
    // refused as a float. It also rounds once instead of twice.
    const double read = std::is_same_v<Real, float> ? std::strtof(copy.c_str(), &end) : std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
    value = static_cast<Real>(read);
#endif
    return value;
}
template std::optional<float> parseReal<float>(std::string_view);
template std::optional<double> parseReal<double>(std::string_view);

}  // namespace eng
