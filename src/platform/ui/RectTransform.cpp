/*
 * Works out where UI rectangles lie and converts between their own space, canvas space and window
 * pixels. Sizes and pivots are derived from the object's own level and, where needed, from its
 * parents. syncAt reconciles the anchored position with the object's local position and remembers
 * what it last wrote, so that a later call can tell which of the two was moved. localToScreen,
 * uiScreenCorners and uiScreenToLocal run uiSyncChain first, because they read transforms that it
 * brings up to date.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace eng {

ENG_REGISTER(RectTransform)

void RectTransform::describe(TypeBuilder<RectTransform>& b) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
// What the sizes read on one level, found in one look through its components.
struct Level {
    Canvas* root = nullptr;  // a canvas with none above it
    RectTransform* rect = nullptr;
};
Level levelOf(const Object& o) {
    Canvas* canvas = nullptr;
    Level l;
    for (auto& c : o.components()) {
        if (!canvas) canvas = componentCast<Canvas>(c.get());
        if (!l.rect) l.rect = componentCast<RectTransform>(c.get());
    }
    if (canvas && canvas->isRoot()) l.root = canvas;
    return l;
}
// A root canvas that fills the screen dictates the size; another root, or an object without a
// parent, uses sizeDelta alone. Otherwise the anchors' share of the parent is added: anchors 0 to
// 1 in a parent 800 wide with sizeDelta.x -20 give 780.
Vec2 rectSize(const RectTransform& rt, const Object& o, const Level& l) {
    if (l.root && l.root->fillsScreen()) return l.root->canvasSize();
    if (l.root || !o.parent()) return rt.sizeDelta;
    return rt.sizeDelta + mul(rt.anchorMax - rt.anchorMin, uiSize(*o.parent()));
}
}  // namespace

Vec2 uiSize(const Object& o) {
    const Level l = levelOf(o);
    if (l.root && l.root->fillsScreen()) return l.root->canvasSize();
    if (l.rect) return rectSize(*l.rect, o, l);
    return o.parent() ? uiSize(*o.parent()) : Vec2{};
}

Vec2 uiPivot(const Object& o) {
    const Level l = levelOf(o);
    if (l.root && l.root->fillsScreen()) return {0.5f, 0.5f};
    if (l.rect) return l.rect->pivot;
    return o.parent() ? uiPivot(*o.parent()) : Vec2{0.5f, 0.5f};
}

Rect uiLocalRect(const Object& o) {
    Vec2 s = uiSize(o), p = uiPivot(o);
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Canvas* uiCanvas(const Object& o) {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas found, so with nested canvases the outermost one is
    // returned.
    for (const Object* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) found = c;
    return found;
}

Vec2 RectTransform::size() const {
    return rectSize(*this, object(), levelOf(object()));
}

Rect RectTransform::rect() const {
    return uiLocalRect(object());
}

Vec2 RectTransform::anchorOffset() const {
    const Object* parent = object().parent();
    if (!parent) return {};
    return offsetWithin(uiSize(*parent), uiPivot(*parent));
}

Vec2 RectTransform::offsetWithin(Vec2 parentSize, Vec2 parentPivot) const {
    // The reference point lies between the anchors at the pivot's fraction. With both x anchors at
    // 1, a parent pivot of 0.5 and a parent 800 wide, the offset is 0.5 * 800 = 400.
    Vec2 ref{lerp(anchorMin.x, anchorMax.x, pivot.x), lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return mul(ref - parentPivot, parentSize);
}

void RectTransform::sync() {
    if (levelOf(object()).root) return;  // the canvas places itself
    syncAt(anchorOffset());
}

void RectTransform::syncWithin(Vec2 parentSize, Vec2 parentPivot) {
    syncAt(offsetWithin(parentSize, parentPivot));
}

namespace {
bool sameBits(Vec2 a, Vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void RectTransform::syncAt(Vec2 off) {
    Vec3 lp = object().localPosition();
    Vec2 local = lp.xy();
    // Nothing moved since the last time: placing it again would give the very same position.
    if (synced_ && sameBits(anchoredPosition, lastAnchored_) && sameBits(local, lastLocal_) &&
        sameBits(off, lastOffset_))
        return;
    if (!synced_) {
        // A fresh rectangle takes its anchored position, unless code already placed the object.
        if (local != Vec2{}) anchoredPosition = local - off;
    } else if (anchoredPosition == lastAnchored_ && local != lastLocal_) {
        // Only the object was moved, so the anchored position follows: with off.x 400 and local.x
        // set to 350 it becomes -50. If both changed, the anchored position wins and the object is
        // placed by it.
        anchoredPosition = local - off;
    }
    local = off + anchoredPosition;
    object().setLocalPosition({local.x, local.y, lp.z});
    synced_ = true;
    lastAnchored_ = anchoredPosition;
    lastLocal_ = local;
    lastOffset_ = off;
}

Vec2 RectTransform::getAnchoredPosition() {
    sync();
    return anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    synced_ = true;  // the new value wins over any earlier placement
    // NaN equals no ordinary number, so syncAt neither returns early nor takes the object's own
    // move as the newer one. Without it, setting the same p again after the object was moved would
    // be overwritten from the local position.
    lastAnchored_ = {std::nanf(""), 0};
    sync();
    changed();
}

bool RectTransform::placedAt(Vec2 p) const {
    return synced_ && sameBits(anchoredPosition, p) && sameBits(lastAnchored_, p) &&
           sameBits(object().localPosition().xy(), lastLocal_);
}

void RectTransform::changed() {
    object().noteLayoutChange();
}

void RectTransform::setSize(Vec2 s) {
    Vec2 current = size();
    // Shifting by the difference keeps the anchors' span out of the sum: at width 780 with
    // sizeDelta.x -20, asking for 700 gives -100.
    sizeDelta = sizeDelta + (s - current);
    changed();
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 px) {
    return uiScreenToLocal(object(), px);
}

Vec2 RectTransform::localToScreen(Vec2 local) {
    Canvas* c = uiCanvas(object());
    if (!c) return {};
    uiSyncChain(object());
    return uiLocalToScreen(object(), *c, local);
}

void uiSyncChain(Object& o) {
    std::vector<Object*> chain;
    for (Object* p = &o; p; p = p->parent()) chain.push_back(p);
    // The chain was gathered upwards and is walked backwards, so the root canvas is placed before
    // the rectangles below it are synced.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto* c = (*it)->getComponent<Canvas>(); c && c->isRoot()) c->place();
        if (auto* rt = (*it)->getComponent<RectTransform>()) rt->sync();
    }
}

Vec2 uiLocalToScreen(Object& o, Canvas& canvas, Vec2 local) {
    return canvas.toPixels(o.transformPoint(local));
}

std::optional<std::array<Vec2, 4>> uiScreenCorners(Object& o) {
    Canvas* c = uiCanvas(o);
    if (!c) return std::nullopt;
    uiSyncChain(o);
    Rect r = uiLocalRect(o);
    return std::array<Vec2, 4>{uiLocalToScreen(o, *c, {r.x, r.y}), uiLocalToScreen(o, *c, {r.x + r.w, r.y}),
                               uiLocalToScreen(o, *c, {r.x + r.w, r.y + r.h}),
                               uiLocalToScreen(o, *c, {r.x, r.y + r.h})};
}

std::optional<Rect> uiScreenBounds(Object& o) {
    auto corners = uiScreenCorners(o);
    if (!corners) return std::nullopt;
    // Starts inside out so that the first corner replaces all four limits. The result is an
    // upright box: a 100 by 100 pixel square turned by 45 degrees gives about 141 by 141.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : *corners) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<Vec2> uiScreenToLocal(Object& o, Vec2 px) {
    Canvas* c = uiCanvas(o);
    if (!c) return std::nullopt;
    uiSyncChain(o);
    auto world = c->fromPixels(px);
    if (!world) return std::nullopt;
    Vec3 s = o.lossyScale();
    // An axis scaled to almost nothing has no usable inverse, so there is no local point to
    // return.
    if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f) return std::nullopt;
    return o.inverseTransformPoint(*world);
}

}  // namespace eng
