/*
 * Reads a file into memory whole and turns each way of failing into a short reason for the caller.
 */
#include "platform/core/FileText.h"

#include <fstream>
#include <iterator>

namespace eng {

std::optional<std::string> readFileText(const std::filesystem::path& file, std::string* why) {
    const auto fail = [why](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::error_code ec;
    // Tested first because some systems open a folder as a stream and fail only on reading. The
    // error_code overloads keep these checks from throwing.
    if (std::filesystem::is_directory(file, ec)) return fail("it is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(std::filesystem::exists(file, ec) ? "it cannot be opened" : "it does not exist");
    try {
        // The stream reports a failed read by throwing from inside the iterator.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return fail("it cannot be read");
        return text;
    } catch (const std::exception&) {
        return fail("it cannot be read");
    }
}

}  // namespace eng
