#pragma once
#include "platform/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// Clips the object's children to its rectangle (its bounds on the screen), for drawing and for pointer
// hits alike. The object's own graphic is drawn unless showMaskGraphic is false.
class Mask : public Component {
    ENG_COMPONENT(Mask)
  public:
    bool showMaskGraphic = true;
    static void describe(TypeBuilder<Mask>& b);
};

}  // namespace eng
