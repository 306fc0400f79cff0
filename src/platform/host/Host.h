#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

// The application that hosts the game on a device (the phone's activity, or the desktop stand-in).
// The game calls its methods by name, fire and forget; the host answers later by sending a text to a
// named operation of one scene object (deliverHostAnswer), on the main thread between frames.
class Host {
  public:
    virtual ~Host() = default;
    // Calls the host method `method` with whole-number arguments; nothing is returned.
    virtual void call(std::string_view method, std::span<const int> args = {}) = 0;
};

// One call the game made, as a host records it.
struct HostCall {
    std::string method;
    std::vector<int> args;
    bool operator==(const HostCall&) const = default;
};

// Sends `operation` with `text` to the object at `path` in `scene`; how many components took it.
int deliverHostAnswer(Scene& scene, std::string_view path, std::string_view operation, std::string_view text);

}  // namespace eng
