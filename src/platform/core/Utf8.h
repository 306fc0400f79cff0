#pragma once
#include <string>
#include <string_view>

namespace eng {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD, one per maximal bad subpart, the way
// most decoders do it; valid text comes back unchanged.
std::string repairUtf8(std::string_view text);

}  // namespace eng
