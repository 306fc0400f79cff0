/*
 * Registers the mask component and describes its one field, showMaskGraphic.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Fields.h"

namespace eng {

ENG_REGISTER(Mask)

void Mask::describe(TypeBuilder<Mask>& b) {
    b.field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace eng
