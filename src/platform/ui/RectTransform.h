#pragma once
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

template <class T>
class TypeBuilder;
class Canvas;
class Object;

// The rectangle of a UI object, in canvas pixels, in the usual anchor model: the anchors are fractions
// of the parent's rectangle, `sizeDelta` is the size beyond the anchors' span, the pivot is a fraction
// of the own rectangle (origin bottom left) and `anchoredPosition` places the pivot relative to the
// anchors' reference point. The object's transform (local position, rotation, scale) is kept in step:
// code may move the object through either; the object's position is then in canvas space, which is
// screen pixels (y up) on an overlay canvas and world units on a camera or world canvas.
// Code that writes the fields directly calls changed() afterwards, so the next layout sees it (the
// setters below do it themselves).
class RectTransform : public Component {
    ENG_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void describe(TypeBuilder<RectTransform>& b);

    Vec2 size() const;           // the rectangle's size
    Rect rect() const;           // in the object's own space: from -pivot * size
    Vec2 getAnchoredPosition();  // from the object's current local position
    void setAnchoredPosition(Vec2 p);
    // Whether the rectangle stands at `p` as setAnchoredPosition(p) left it, with nothing moved since: a
    // change of the parent's rectangle alone is followed by the layout.
    bool placedAt(Vec2 p) const;
    void setSize(Vec2 s);  // sets sizeDelta so that the size becomes s
    void changed();
    // Offset from the parent's pivot to this rectangle's anchor reference point.
    Vec2 anchorOffset() const;
    // Reconciles anchoredPosition and the object's local position (whichever changed wins).
    void sync();
    // The same, given the parent rectangle's size and pivot (the layout pass knows them); not for the
    // root canvas's own object.
    void syncWithin(Vec2 parentSize, Vec2 parentPivot);

    // Window pixels (origin top left) <-> the object's own space (y up, origin at the pivot).
    std::optional<Vec2> screenToLocal(Vec2 windowPixel);
    Vec2 localToScreen(Vec2 local);

    // The size and pivot the last layout found, so that it knows when the children must follow.
    struct Frame {
        Vec2 size{}, pivot{};
        bool operator==(const Frame&) const = default;
    };
    bool laidOutAs(const Frame& f) {
        const bool same = laidOut_ && laidFrame_ == f;
        laidFrame_ = f;
        laidOut_ = true;
        return same;
    }

  private:
    Vec2 offsetWithin(Vec2 parentSize, Vec2 parentPivot) const;
    bool laidOut_ = false;
    Frame laidFrame_;
    void syncAt(Vec2 anchorOffset);
    bool synced_ = false;
    Vec2 lastAnchored_{}, lastLocal_{}, lastOffset_{};
};

// Geometry of any object under a canvas. An object without a RectTransform has its parent's size
// and pivot, so a plain grouping object covers its parent.
Vec2 uiSize(const Object& o);
Vec2 uiPivot(const Object& o);
Rect uiLocalRect(const Object& o);
Canvas* uiCanvas(const Object& o);  // the root canvas the object is drawn on, or null
void uiSyncChain(Object& o);        // places the canvas and syncs every rectangle up to o
// Corners in window pixels: bottom left, bottom right, top right, top left of the own rectangle.
std::optional<std::array<Vec2, 4>> uiScreenCorners(Object& o);
std::optional<Rect> uiScreenBounds(Object& o);
Vec2 uiLocalToScreen(Object& o, Canvas& canvas, Vec2 local);
std::optional<Vec2> uiScreenToLocal(Object& o, Vec2 windowPixel);

}  // namespace eng
