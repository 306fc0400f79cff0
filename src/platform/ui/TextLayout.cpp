#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <iterator>

namespace eng {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t nextChar(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

unsigned codePoint(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    // Keeps the lead byte's payload bits. E4 B8 AD has two extra bytes, so the mask is 0x0F and
    // the result is 0x4E2D.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Characters after which a line may break without a space (CJK scripts and their punctuation).
bool breaksFreely(unsigned cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// CJK punctuation that never starts a line (stops, commas, closing brackets) and that never ends one
// (opening brackets): a break next to them moves the character before along with them.
constexpr unsigned kNoLineStart[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0x300D,
                                     0x300F, 0x3009, 0x300B, 0x3011, 0xFF09, 0x201D, 0x2019, 0x2026, 0x30FC};
constexpr unsigned kNoLineEnd[] = {0x300C, 0x300E, 0x3008, 0x300A, 0x3010, 0xFF08, 0x201C, 0x2018};
bool neverStartsALine(unsigned cp) {
    return std::find(std::begin(kNoLineStart), std::end(kNoLineStart), cp) != std::end(kNoLineStart);
}
bool neverEndsALine(unsigned cp) {
    return std::find(std::begin(kNoLineEnd), std::end(kNoLineEnd), cp) != std::end(kNoLineEnd);
}
// A break may come between the character at `before` and the one at `at` without a space.
bool mayBreakBetween(std::string_view s, size_t before, size_t at) {
    if (at >= s.size()) return true;
    const unsigned prev = codePoint(s, before), next = codePoint(s, at);
    if (!breaksFreely(prev) && !breaksFreely(next)) return false;
    return !neverStartsALine(next) && !neverEndsALine(prev);
}

void wrapParagraph(std::string_view para, float maxWidth, const std::function<float(std::string_view)>& width,
                   std::vector<std::string>& out) {
    if (maxWidth <= 0 || width(para) <= maxWidth) {
        out.emplace_back(para);
        return;
    }
    size_t lineStart = 0;
    while (lineStart < para.size()) {
        // Skip the spaces a break left at the start of the line.
        while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
        if (lineStart >= para.size()) break;
        size_t lastBreak = std::string_view::npos;  // end of the line if we break at the last chance
        size_t i = lineStart, fitEnd = lineStart;
        while (i < para.size()) {
            size_t next = nextChar(para, i);
            if (width(para.substr(lineStart, next - lineStart)) > maxWidth && fitEnd > lineStart) break;
            fitEnd = next;
            if (para[i] == ' ')
                lastBreak = i;
            else if (next < para.size() && para[next] != ' ' && mayBreakBetween(para, i, next))
                lastBreak = next;
            i = next;
        }
        if (fitEnd >= para.size()) {
            out.emplace_back(para.substr(lineStart));
            break;
        }
        // A space right after the fitted part is also a break, and so is a CJK character there unless
        // it may not start a line.
        size_t last = fitEnd;
        do --last;
        while (last > lineStart && isContinuation(static_cast<unsigned char>(para[last])));
        bool nextIsBreak = para[fitEnd] == ' ' || mayBreakBetween(para, last, fitEnd);
        size_t end =
            nextIsBreak ? fitEnd
                        : (lastBreak != std::string_view::npos && lastBreak > lineStart ? lastBreak : fitEnd);
        std::string line(para.substr(lineStart, end - lineStart));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(std::move(line));
        lineStart = end;
    }
}
}  // namespace

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

// Counts characters, not bytes: C3 A9 31 32 cut to 2 keeps C3 A9 31.
std::string utf8Truncate(std::string_view s, size_t maxChars) {
    size_t i = 0, n = 0;
    while (i < s.size() && n < maxChars) {
        i = nextChar(s, i);
        ++n;
    }
    return std::string(s.substr(0, i));
}

void utf8PopBack(std::string& s) {
    if (s.empty()) return;
    // Steps back to the last character's lead byte, so 61 C3 A9 becomes 61 rather than losing only
    // A9.
    size_t i = s.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(s[i]))) --i;
    s.erase(i);
}

std::vector<std::string> wrapLines(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& width) {
    std::vector<std::string> out;
    size_t start = 0;
    // Runs once more after the last line break, so "a\n\nb" passes on three paragraphs, the middle
    // one empty.
    while (true) {
        size_t nl = text.find('\n', start);
        wrapParagraph(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
                      maxWidth, width, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace eng
