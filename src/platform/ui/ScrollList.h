#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"

namespace eng {

template <class T>
class TypeBuilder;

// A scrolling list: the object is the viewport (usually masked), `content` the rectangle that moves
// inside it. A drag moves the content with the finger (also a drag that starts on a button of the
// list), a flick carries on and slows down, the mouse wheel over the viewport scrolls by `wheelStep`
// canvas pixels a notch; past either end the content gives a little and springs back. Vertical lists
// keep the content's top edge at the viewport's top at position 0; horizontal ones its left edge.
// The content's length along the axis is its VerticalLayoutGroup's height when it has one, else its
// own size. Runs on unscaled time, so it scrolls while the game is paused.
class ScrollList : public Component, public PointerReceiver {
    ENG_COMPONENT(ScrollList)
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    float decelerationRate = 0.135f;  // share of the flick speed left after one second
    float wheelStep = 90;
    float elasticity = 0.1f;          // seconds the content takes to spring back inside

    static void describe(TypeBuilder<ScrollList>& b);

    // How far the content has moved, in canvas pixels along the axis (0 .. scrollRange()).
    float scrollOffset() const;
    float scrollRange() const;
    // 0 at the start, 1 at the end; setting it stops any flick (also the operation "ScrollTo").
    float normalizedPosition() const;
    void setNormalizedPosition(float t);
    void scrollBy(float pixels);  // towards the end when positive; stays within the ends
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    bool takesDrag() const override { return true; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDisable() override;
    void update() override;

  private:
    float contentLength() const;
    float viewLength() const;
    void setOffset(float offset);
    float toCanvas(Vec2 windowDelta) const;  // a pointer movement as canvas pixels towards the end

    bool dragging_ = false;
    float velocity_ = 0;  // canvas pixels a second towards the end
    double lastDragTime_ = 0;
};

}  // namespace eng
