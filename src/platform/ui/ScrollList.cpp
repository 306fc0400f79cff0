/*
 * Turns drags, wheel notches and flicks into movement of the content rectangle. The offset is not
 * stored here: it is read from and written to the content's anchoredPosition, so moving the
 * content elsewhere also scrolls the list. The pointer handlers move the content and measure its
 * speed; after release, update either springs it back inside or carries the flick on. While a drag
 * is held, update leaves the content alone.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace eng {

ENG_REGISTER(ScrollList)

void ScrollList::describe(TypeBuilder<ScrollList>& b) {
    b.field("content", &ScrollList::content)
        .field("vertical", &ScrollList::vertical)
        .field("decelerationRate", &ScrollList::decelerationRate)
        .field("wheelStep", &ScrollList::wheelStep)
        .field("elasticity", &ScrollList::elasticity)
        .operation("ScrollTo", &ScrollList::setNormalizedPosition);
}

float ScrollList::contentLength() const {
    RectTransform* c = content.get();
    if (!c) return 0;
    if (vertical) {
        if (auto* layout = c->getComponent<VerticalLayoutGroup>()) return layout->contentHeight();
        return c->size().y;
    }
    return c->size().x;
}

float ScrollList::viewLength() const {
    Vec2 s = uiSize(object());
    return vertical ? s.y : s.x;
}

// Content of 1000 in a view of 400 can scroll by 600; content shorter than the view gives 0.
float ScrollList::scrollRange() const { return std::max(0.f, contentLength() - viewLength()); }

float ScrollList::scrollOffset() const {
    RectTransform* c = content.get();
    if (!c) return 0;
    // Horizontal content moves left as it scrolls, so an x of -150 is an offset of 150. setOffset
    // applies the same sign in reverse.
    return vertical ? c->anchoredPosition.y : -c->anchoredPosition.x;
}

void ScrollList::setOffset(float offset) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 p = c->anchoredPosition;
    if (vertical)
        p.y = offset;
    else
        p.x = -offset;
    c->setAnchoredPosition(p);
}

float ScrollList::normalizedPosition() const {
    float range = scrollRange();
    // The clamp hides the overshoot during a drag past an end, and an empty range returns 0
    // instead of dividing by zero.
    return range > 0 ? std::clamp(scrollOffset() / range, 0.f, 1.f) : 0.f;
}

void ScrollList::setNormalizedPosition(float t) {
    velocity_ = 0;
    setOffset(std::clamp(t, 0.f, 1.f) * scrollRange());
}

void ScrollList::scrollBy(float pixels) {
    velocity_ = 0;
    setOffset(std::clamp(scrollOffset() + pixels, 0.f, scrollRange()));
}

float ScrollList::toCanvas(Vec2 windowDelta) const {
    Canvas* canvas = uiCanvas(object());
    float scale = canvas ? canvas->scaleFactor() : 1.f;
    // Guards the division below. At a scale of 2, a finger moving up 30 window pixels gives 15
    // canvas pixels.
    if (scale <= 0) scale = 1;
    // Window y grows downwards: dragging up pulls a vertical list towards its end.
    return vertical ? -windowDelta.y / scale : -windowDelta.x / scale;
}

void ScrollList::onPointerDown(const PointerEventData&) {
    dragging_ = true;
    velocity_ = 0;
    lastDragTime_ = engine().time().unscaledTime;
}

void ScrollList::onDrag(const PointerEventData& e) {
    if (!dragging_) return;
    float moved = toCanvas(e.delta);
    float offset = scrollOffset();
    // Past an end the content follows the finger at half speed.
    if (offset + moved < 0 || offset + moved > scrollRange()) moved *= 0.5f;
    setOffset(offset + moved);
    double now = engine().time().unscaledTime;
    float dt = static_cast<float>(now - lastDragTime_);
    lastDragTime_ = now;
    // Blends the new speed with the old to even out jitter: 10 pixels in 0.02 s is 500 a second,
    // so from rest velocity_ becomes 200, then 320 after a second equal move. Tiny time steps are
    // skipped because they would give huge speeds.
    if (dt > 1e-4f) velocity_ = 0.6f * velocity_ + 0.4f * (moved / dt);
}

void ScrollList::onPointerUp(const PointerEventData&) {
    dragging_ = false;
    // A finger that rested before lifting flicks nothing.
    if (engine().time().unscaledTime - lastDragTime_ > 0.1) velocity_ = 0;
}

void ScrollList::onDisable() {
    dragging_ = false;
    velocity_ = 0;
}

void ScrollList::update() {
    float dt = engine().time().unscaledDeltaTime;
    if (float notches = engine().input().wheel(); notches != 0 && !dragging_) {
        Vec2 pointer = engine().input().lastPointer();
        Vec2 screen = screenSize();
        auto bounds = uiScreenBounds(object());
        // The pointer is scaled by the screen size to match the bounds, which are in window
        // pixels. Positive notches scroll towards the start.
        if (bounds && bounds->contains({pointer.x * screen.x, pointer.y * screen.y})) scrollBy(-notches * wheelStep);
    }
    if (dragging_ || dt <= 0) return;
    float offset = scrollOffset();
    float range = scrollRange();
    if (offset < 0 || offset > range) {
        // Spring back inside: most of the way in `elasticity` seconds.
        float bound = offset < 0 ? 0.f : range;
        // The exponential makes the return independent of frame rate: after `elasticity` seconds 1
        // - exp(-3), about 95% of the way, is done. The lower limit avoids dividing by zero.
        float k = 1.f - std::exp(-dt * 3.f / std::max(0.01f, elasticity));
        float next = offset + (bound - offset) * k;
        // The approach alone only creeps nearer to the end, so the last half pixel is snapped.
        if (std::fabs(next - bound) < 0.5f) next = bound;
        velocity_ = 0;
        setOffset(next);
        return;
    }
    if (velocity_ == 0) return;
    float next = offset + velocity_ * dt;
    // Raising the rate to dt gives the same slowdown at different frame rates: at 0.135, a speed
    // of 1000 is down to about 135 after one second, however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 5) velocity_ = 0;
    // A flick stops at the ends instead of running past them.
    if (next < 0 || next > range) {
        next = std::clamp(next, 0.f, range);
        velocity_ = 0;
    }
    setOffset(next);
}

}  // namespace eng
