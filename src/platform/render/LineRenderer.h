#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Draw.h"
#include "platform/core/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// A polyline through `points` given in the object's local space; `width` is in local units too, so it
// scales with the object (inside a UI canvas: canvas pixels).
class LineRenderer : public Component, public WorldDrawable {
    ENG_COMPONENT(LineRenderer)
  public:
    std::vector<Vec2> points;
    float width = 0.1f;
    Color color;
    int sortingOrder = 0;
    bool loop = false;

    static void describe(TypeBuilder<LineRenderer>& b);

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void setPosition(int i, Vec2 p) {
        if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
    }
    Vec2 getPosition(int i) const {
        return i >= 0 && i < positionCount() ? points[static_cast<size_t>(i)] : Vec2{};
    }

    std::vector<Vec2> worldPoints() const;
    float worldWidth() const;
    void drawWorld(DrawQueue& queue) override;
};

}  // namespace eng
