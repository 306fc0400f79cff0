#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The whole content of a file, or nothing when it cannot be read: a folder in its place, no
// permission, a read error. `why` (when given) then says which, in plain words. Never throws.
std::optional<std::string> readFileText(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace eng
