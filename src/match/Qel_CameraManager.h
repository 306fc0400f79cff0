#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "platform/render/Camera.h"
#include "platform/core/Object.h"

// Moves the camera rig sideways after the player inside the current area, never showing anything
// beyond the area's two edge exits, and glides towards its target.
class Qel_CameraManager : public eng::Component {
    ENG_COMPONENT(Qel_CameraManager)
public:
    static void describe(eng::TypeBuilder<Qel_CameraManager>& b);

    std::array<eng::Ref<eng::Object>, 2> borders;  // left end, right end
    eng::Ref<eng::Object> player;
    eng::Ref<eng::Camera> mainCam;

    // Where the rig wants to be for the player's current position and facing; false while a border
    // or the player is missing.
    bool TargetX(float& target) const;

    void start() override;
    void update() override;
};
