#pragma once
#include "platform/core/Ref.h"

namespace eng {
class Object;
class SpriteRenderer;
}  // namespace eng

namespace player {
// The flash of the weapon a fighter holds (the weapon's first child), kept until another weapon is
// in hand, so the frame's fade does not look for it again.
struct MuzzleFlash {
    eng::Ref<eng::Object> weapon;
    eng::Ref<eng::SpriteRenderer> flash;
    eng::SpriteRenderer* of(eng::Object* held);
};
}  // namespace player
