/*
 * Places children in one downward pass: arrange keeps a cursor that starts at the top padding and
 * grows by the spacing and each child's height, and writes anchors and positions straight into
 * their RectTransforms. contentHeight walks the same children to add up the total, and is where
 * the bottom padding counts.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/Fields.h"
#include "platform/render/Painter.h"
#include "platform/ui/RectTransform.h"

namespace eng {

ENG_REGISTER(VerticalLayoutGroup)

void VerticalLayoutGroup::describe(TypeBuilder<VerticalLayoutGroup>& b) {
    b.field("spacing", &VerticalLayoutGroup::spacing)
        .field("padding", &VerticalLayoutGroup::padding)
        .field("childAlignment", &VerticalLayoutGroup::childAlignment)
        .field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
}

void VerticalLayoutGroup::arrange() {
    const float pl = padding[0], pr = padding[1], pt = padding[2];
    int h = parseTextAlign(childAlignment).horizontal;
    float cursor = pt;
    bool first = true;
    for (auto& ch : object().children()) {
        if (!ch->activeSelf()) continue;
        auto* rt = ch->getComponent<RectTransform>();
        if (!rt) continue;
        if (!first) cursor += spacing;
        first = false;
        float height = rt->sizeDelta.y;  // top-anchored, so the height is the own one
        rt->anchorMin.y = rt->anchorMax.y = 1;
        float x;
        if (childControlWidth) {
            rt->anchorMin.x = 0;
            rt->anchorMax.x = 1;
            rt->sizeDelta.x = -(pl + pr);
            // Offset of the pivot once the width is the parent's less both paddings: left 10,
            // right 30 and pivot 0.5 give -10, so in a parent 200 wide the child spans 10 to 170.
            x = pl * (1 - rt->pivot.x) - pr * rt->pivot.x;
        } else {
            float w = rt->size().x;
            float a = h == 0 ? 0.f : h == 2 ? 1.f : 0.5f;
            rt->anchorMin.x = rt->anchorMax.x = a;
            if (h == 0)
                x = pl + rt->pivot.x * w;
            else if (h == 2)
                x = -pr - (1 - rt->pivot.x) * w;
            else
                x = (pl - pr) / 2 + (rt->pivot.x - 0.5f) * w;
        }
        // y runs up from the parent's top edge, so going down is negative: cursor 10, height 40
        // and pivot 0.5 give -30.
        rt->setAnchoredPosition({x, -(cursor + (1 - rt->pivot.y) * height)});
        cursor += height;
    }
}

float VerticalLayoutGroup::contentHeight() const {
    float total = padding[2] + padding[3];
    bool first = true;
    for (auto& ch : object().children()) {
        if (!ch->activeSelf()) continue;
        auto* rt = ch->getComponent<RectTransform>();
        if (!rt) continue;
        if (!first) total += spacing;
        first = false;
        total += rt->sizeDelta.y;
    }
    return total;
}

}  // namespace eng
