#pragma once
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "platform/render/Camera.h"
#include "platform/core/Object.h"

// Moves the camera rig sideways after the player inside the current area, never showing anything
// beyond the area's two edge exits, and glides towards its target. Inside a house with walls it keeps
// the view between the walls, or centred on a room narrower than the view.
class Qel_CameraManager : public eng::Component {
    ENG_COMPONENT(Qel_CameraManager)
public:
    static void describe(eng::TypeBuilder<Qel_CameraManager>& b);

    std::array<eng::Ref<eng::Object>, 2> borders;  // left end, right end
    eng::Ref<eng::Object> player;
    eng::Ref<eng::Camera> mainCam;

    // Inside a house: the x of the inner faces of the room's two walls (left, right); the borders are
    // empty meanwhile. Not a scene value: the travel sets it from the house's walls.
    std::optional<std::array<float, 2>> room;

    // Where the rig wants to be for the player's current position and facing; false while a border
    // or the player is missing.
    bool TargetX(float& target) const;
    // Moves the rig straight to its target (behind the fade, when entering a room).
    void Settle();
    // A target x moved so the view of half width `half` stays between `left` and `right`, or the
    // middle of the two when the view is wider than the space between them.
    static float KeepInside(float target, float left, float right, float half);

    void start() override;
    void update() override;
};
