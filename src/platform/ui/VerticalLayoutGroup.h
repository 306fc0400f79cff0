#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// Stacks the active children (those with a RectTransform) from the top down, `spacing` apart, inside
// `padding` (left, right, top, bottom). Horizontally each child sits by childAlignment ("left",
// "center", "right") or, with childControlWidth, stretches across. It sets the children's anchors
// and positions each layout pass; their heights are their own.
class VerticalLayoutGroup : public Component {
    ENG_COMPONENT(VerticalLayoutGroup)
  public:
    float spacing = 0;
    std::array<float, 4> padding{0, 0, 0, 0};
    std::string childAlignment = "upper-center";
    bool childControlWidth = false;

    static void describe(TypeBuilder<VerticalLayoutGroup>& b);
    void arrange();
    float contentHeight() const;  // padding plus the stacked children
};

}  // namespace eng
