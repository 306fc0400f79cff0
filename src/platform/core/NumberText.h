#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Rounds to the nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double value);

// Shortest decimal text that reads back to the same float; whole numbers have no ".0"
// (100 -> "100", 57.5 -> "57.5", 0.1f -> "0.1").
std::string shortestText(float value);

// The number at the start of the text (float or double), 0 when there is none.
template <typename Real>
Real readReal(std::string_view text);
// The number the whole text spells, as from_chars reads it (no spaces, no "+"), or nothing.
template <typename Real>
std::optional<Real> parseReal(std::string_view text);

}  // namespace eng
