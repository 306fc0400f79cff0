#pragma once

namespace eng {
class Object;
}

// The flying chest of the missions window and the owned-chests list: it starts at half size on the
// chest it stands for, makes for the menu's centre while growing to full size, and on arrival shows
// the chest window and hides itself.
namespace chestflight {

// Puts the flying image on `from` (when given) at half size and shows it.
void launch(eng::Object& chest, const eng::Object* from);
// One frame of the flight while the image is shown; `speed` in canvas pixels per second, `target`
// the menu's centre (none: the world origin).
void step(eng::Object& chest, const eng::Object* target, float speed, eng::Object* window);

}  // namespace chestflight
