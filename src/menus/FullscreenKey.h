#pragma once
#include "platform/core/Scene.h"

// F11 in any scene: switches between the window and the whole screen through the player's setting,
// so the settings switch shows the same mode and the next start keeps it.
class FullscreenKey : public eng::SceneSystem {
public:
    explicit FullscreenKey(eng::Scene&) {}
    void frameStart() override;
};
