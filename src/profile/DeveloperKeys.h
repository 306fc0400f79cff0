#pragma once
#include <string_view>

namespace eng {
class Scene;
}

// The developer's keyboard shortcuts (erase all progress, 20 mission stars). A player's build has
// them only when started with --dev; a debug build has them from the start.
class DeveloperKeys {
public:
    static bool Enabled();
    static void SetEnabled(bool on);
    // Ctrl+Shift+`key` went down this frame in a run with developer keys, and no text field of `scene`
    // takes the keys (a name typed with Shift held must not trigger anything).
    static bool Pressed(const eng::Scene& scene, std::string_view key);
};
