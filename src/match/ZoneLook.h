#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng
class Qel_GameManager;

// What the world looks like around the player: a canvas drawn over the world and under the whole
// HUD and the map. While the player stands in a closed area its edge glows (a slow pulse, over the
// match manager's blue tint of the world), so the danger reads at a glance; the player's hit flash
// plays here too, so it reddens the world's edges and never the controls.
class ZoneLook : public eng::Component {
    ENG_COMPONENT(ZoneLook)
public:
    static void describe(eng::TypeBuilder<ZoneLook>& b);

    eng::Ref<eng::Image> Edge;           // the closed area's glowing edge
    eng::Ref<eng::Animator> DamageFlash; // handed to the player as its hit flash
    float PulseSeconds = 1.6f;           // one slow breath of the edge
    float EdgeLow = 0.65f;               // the edge's opacity between ...
    float EdgeHigh = 1.0f;               // ... and at the top of a breath

    // The edge's opacity `seconds` into a stay in a closed area.
    float EdgeAlpha(float seconds) const;

    void start() override;
    void update() override;

private:
    eng::Ref<Qel_GameManager> gm_;
    float inside_ = 0;  // seconds in closed areas since the edge last came on
};
