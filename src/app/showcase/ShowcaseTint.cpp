/*
 * Counts colliders entering and leaving and repaints the sprite after each change, so its colour
 * follows the number inside.
 */
#include "app/showcase/ShowcaseTint.h"

#include "platform/core/Fields.h"
#include "platform/render/SpriteRenderer.h"

namespace app {

void ShowcaseTint::describe(eng::TypeBuilder<ShowcaseTint>& b) {
    b.field("idleColor", &ShowcaseTint::idleColor)
        .field("occupiedColor", &ShowcaseTint::occupiedColor)
        .field("inside", &ShowcaseTint::inside)
        .field("entered", &ShowcaseTint::entered);
}

void ShowcaseTint::onTriggerEnter(eng::Collider&) {
    ++inside;
    ++entered;
    paint();
}

void ShowcaseTint::onTriggerExit(eng::Collider&) {
    // Held at zero, so an exit without a matching enter cannot make the next visitor go unnoticed.
    if (inside > 0) --inside;
    paint();
}

void ShowcaseTint::paint() {
    if (auto* sprite = getComponent<eng::SpriteRenderer>())
        sprite->color = inside > 0 ? occupiedColor : idleColor;
}

ENG_REGISTER(ShowcaseTint)

}  // namespace app
