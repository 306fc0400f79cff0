#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// UTF-8 helpers: lengths and cuts count characters, never split one.
size_t utf8Length(std::string_view s);
std::string utf8Truncate(std::string_view s, size_t maxChars);
void utf8PopBack(std::string& s);

// Breaks a text into lines no wider than `maxWidth` as measured by `width`. Lines break at '\n', at
// spaces, and between CJK characters (which need no space); a word wider than the line is cut between
// characters. A maxWidth of 0 or less breaks only at '\n'.
std::vector<std::string> wrapLines(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& width);

}  // namespace eng
