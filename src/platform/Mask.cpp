/*
 * Registers Mask with the engine and declares its showMaskGraphic field.
 */
#include "platform/Mask.h"

#include "platform/Fields.h"

namespace eng {

ENG_REGISTER(Mask)

void Mask::describe(TypeBuilder<Mask>& b) {
    b.field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace eng
