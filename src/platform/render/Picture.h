#pragma once
#include <string>

namespace eng {

// A picture is known by its name (an art file, or a flag's ISO code). The renderer resolves the name.
struct Picture {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Picture&) const = default;
};

}  // namespace eng
