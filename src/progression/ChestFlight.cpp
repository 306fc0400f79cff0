/*
 * Flies an image in two parts: launch places, shrinks and shows it, then step, called every frame,
 * moves and grows it until it arrives, shows the window and hides the image. The image's active
 * flag is the only flight state, so step does nothing once it is hidden.
 */
#include "progression/ChestFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace chestflight {

void launch(eng::Object& chest, const eng::Object* from) {
    chest.setLocalScale({0.5f, 0.5f, chest.localScale().z});
    if (from) {
        const eng::Vec3 p = from->position();
        chest.setPosition({p.x, p.y, chest.position().z});
    }
    chest.setActive(true);
}

void step(eng::Object& chest, const eng::Object* target, float speed, eng::Object* window) {
    if (!chest.activeInScene()) return;
    const float dt = eng::engine().time().deltaTime;
    const eng::Vec3 at = chest.position();
    const eng::Vec3 to = target ? target->position() : eng::Vec3{0, 0, at.z};
    const float unit = chest.parent() ? chest.parent()->lossyScale().x : 1.f;  // world units per pixel
    const float stride = speed * unit * dt;
    const float dx = to.x - at.x, dy = to.y - at.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Snapping within one stride prevents overshoot and keeps a zero distance away from the
    // division below.
    if (dist <= stride)
        chest.setPosition({to.x, to.y, at.z});
    else
        chest.setPosition({at.x + dx / dist * stride, at.y + dy / dist * stride, at.z});
    const eng::Vec3 s = chest.localScale();
    // Capped at 1 so that a frame longer than 0.4 s does not grow the chest past full size.
    const float t = std::min(1.f, 2.5f * dt);
    chest.setLocalScale({eng::lerp(s.x, 1, t), eng::lerp(s.y, 1, t), s.z});
    if (dist <= stride) {
        if (window) window->setActive(true);
        chest.setActive(false);
    }
}

}  // namespace chestflight
