#pragma once

#include <string>

namespace eng {

// Rounds to the nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double value);

// Shortest decimal text that reads back to the same float; whole numbers have no ".0"
// (100 -> "100", 57.5 -> "57.5", 0.1f -> "0.1").
std::string shortestText(float value);

}  // namespace eng
