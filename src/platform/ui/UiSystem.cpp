#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/render/Painter.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/render/WorldQueue.h"

namespace eng {

namespace {
constexpr int kTapPointer = 99;  // the script's finger, apart from the mouse and real touches

std::optional<Rect> intersect(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Mask* activeMask(Object& o) {
    auto* m = o.getComponent<Mask>();
    return m && m->enabled() ? m : nullptr;
}

// Visits the active tree under a layer's canvas in drawing order, keeping the clip of the masks above.
// The canvases in `apart` are layers of their own: their trees are left to their own turn.
// `settling` carries how much larger the scale animations above will leave the object.
template <class Visit, class Push, class Pop>
void walk(Object& o, std::optional<Rect> clip, const std::vector<const Object*>& apart, Visit& visit, Push& push,
          Pop& pop, float settling = 1) {
    if (!o.activeSelf()) return;
    settling *= o.scaleSettling();
    Mask* mask = activeMask(o);
    visit(o, clip, mask && !mask->showMaskGraphic, settling);
    std::optional<Rect> inner = clip;
    if (mask) {
        auto bounds = uiScreenBounds(o);
        inner = intersect(clip, bounds ? *bounds : Rect{});
        push(*inner);
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* ch = o.child(i);
        if (!ch || std::find(apart.begin(), apart.end(), ch) != apart.end()) continue;
        walk(*ch, inner, apart, visit, push, pop, settling);
    }
    if (mask) pop();
}

// Whether a mask's clip leaves nothing of the object to see.
bool clippedAway(Object& o, const std::optional<Rect>& clip) {
    if (!clip) return false;
    auto b = uiScreenBounds(o);
    return b && (b->x > clip->x + clip->w || b->x + b->w < clip->x || b->y > clip->y + clip->h ||
                 b->y + b->h < clip->y);
}

// World canvases first, then the screen's in their order, a camera one under an overlay one.
bool drawsBefore(const UiSystem::Layer& a, const UiSystem::Layer& b) {
    const bool aWorld = !a.root->fillsScreen(), bWorld = !b.root->fillsScreen();
    if (aWorld != bWorld) return aWorld;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return !a.root->overlay() && b.root->overlay();
}
}  // namespace

void UiSystem::addCanvas(Canvas& canvas) {
    for (auto& c : canvases_)
        if (c.canvas.get() == &canvas) return;
    canvases_.push_back({&canvas});
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const SignedIn& c) { return !c.canvas || c.canvas.get() == &canvas; });
}

std::vector<UiSystem::Layer> UiSystem::layers() const {
    std::vector<Component*> live;
    for (auto& c : canvases_)
        if (Canvas* canvas = c.canvas.get(); canvas && canvas->isActiveAndEnabled() && canvas->isLayer())
            live.push_back(canvas);
    if (live.size() > 1) Scene::sortInTreeOrder(live);
    std::vector<Layer> out;
    out.reserve(live.size());
    for (Component* c : live) {
        auto* canvas = static_cast<Canvas*>(c);
        Canvas* root = uiCanvas(canvas->object());
        if (root && root->isActiveAndEnabled()) out.push_back({canvas, root});
    }
    std::stable_sort(out.begin(), out.end(), drawsBefore);
    return out;
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Layer& l : layers())
        if (l.canvas == l.root) out.push_back(l.canvas);
    return out;
}

std::vector<const Object*> UiSystem::apart(const std::vector<Layer>& layers) {
    std::vector<const Object*> out;
    for (const Layer& l : layers)
        if (l.canvas != l.root) out.push_back(&l.canvas->object());
    return out;
}

// A windowed frame lays out once, when it is drawn (after the frame's game code); the next frame's
// start finds nothing changed since unless the screen did. Presses and taps lay out again themselves.
void UiSystem::frameStart() {
    Vec2 screen = screenSize();
    bool drawnSince = laidOutAtDraw_ && screen == drawnScreen_;
    laidOutAtDraw_ = false;
    if (!drawnSince) layout();
    dispatch(engine().input().frameEvents());
    keys_.frame(engine().time().unscaledDeltaTime);
}

// Root canvases own disjoint trees, so they are laid out in the order they signed in; only drawing
// and hits need the drawing order. A frame in which nothing on the UI changed costs a look at each
// root canvas.
void UiSystem::layout() {
    const Vec2 screen = screenSize();
    const bool newScreen = screen != laidOutScreen_;
    laidOutScreen_ = screen;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].canvas.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRoot()) continue;
        Object& o = c->object();
        SignedIn& entry = canvases_[i];
        // A world canvas's rectangle changes only through what marks it for the layout (its setters,
        // changed(), a new or lost component), so one with nothing marked has nothing to do.
        if (!newScreen && entry.laidOut && !c->fillsScreen() && !o.layoutPending()) continue;
        // The canvas object's own rectangle as the rest of the UI sees it (a screen canvas is the
        // screen and places itself; a world canvas is its own rectangle, which stays where it is put);
        // below it, every level's size and pivot follow from its parent's, in one pass down the tree.
        NodeFrame top;
        if (c->fillsScreen()) {
            c->place();
            top = {c->canvasSize(), {0.5f, 0.5f}};
        } else if (auto* rt = o.getComponent<RectTransform>()) {
            top = {rt->sizeDelta, rt->pivot};
        } else {
            top = {uiSize(o), uiPivot(o)};
        }
        const bool force = newScreen || o.layoutWhole() || !entry.laidOut || top.size != entry.top.size ||
                           top.pivot != entry.top.pivot;
        entry.top = top;
        entry.laidOut = true;
        if (!force && !o.layoutPending()) continue;
        if (auto* g = o.getComponent<VerticalLayoutGroup>(); g && g->enabled()) g->arrange();
        o.layoutDone();
        for (size_t k = 0; k < o.childCount(); ++k)
            if (Object* ch = o.child(k); ch && ch->activeSelf() && (force || ch->layoutPending()))
                layoutNode(*ch, top, force);
    }
}

// Below the root canvas: no canvas of its own counts as a root, so the plain rectangle rules apply.
void UiSystem::layoutNode(Object& o, const NodeFrame& parent, bool force) {
    NodeFrame own = parent;
    // One look through the object's components for both kinds the layout reads.
    RectTransform* rt = nullptr;
    VerticalLayoutGroup* g = nullptr;
    for (auto& c : o.components()) {
        if (!rt) rt = componentCast<RectTransform>(c.get());
        if (!g) g = componentCast<VerticalLayoutGroup>(c.get());
    }
    if (rt) {
        own.size = rt->sizeDelta + Vec2{(rt->anchorMax.x - rt->anchorMin.x) * parent.size.x,
                                        (rt->anchorMax.y - rt->anchorMin.y) * parent.size.y};
        own.pivot = rt->pivot;
        rt->syncWithin(parent.size, parent.pivot);
    }
    if (g && g->enabled()) {
        g->arrange();
        if (rt) own.pivot = rt->pivot;
    }
    // The children follow when this rectangle changed; otherwise only those marked are looked at.
    bool below = force || o.layoutWhole();
    if (rt && !rt->laidOutAs({own.size, own.pivot})) below = true;
    o.layoutDone();
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* ch = o.child(i); ch && ch->activeSelf() && (below || ch->layoutPending()))
            layoutNode(*ch, own, below);
}

Object* UiSystem::raycast(Vec2 px) {
    Object* hit = nullptr;
    const std::vector<Layer> all = layers();
    const std::vector<const Object*> skip = apart(all);
    for (const Layer& layer : all) {
        auto inCanvas = layer.root->fromPixels(px);
        if (!inCanvas) continue;
        Vec2 world = *inCanvas;
        auto visit = [&](Object& o, const std::optional<Rect>& clip, bool, float) {
            if (clip && !clip->contains(px)) return;
            for (auto& c : o.components()) {
                auto* g = componentCast<UiGraphic>(c.get());
                if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
                Vec3 s = o.lossyScale();
                if (s.x == 0 || s.y == 0) continue;
                if (g->raycast(o.inverseTransformPoint(world))) {
                    hit = &o;
                    break;
                }
            }
        };
        auto push = [](Rect) {};
        auto pop = [] {};
        walk(layer.canvas->object(), std::nullopt, skip, visit, push, pop);
    }
    return hit;
}

std::vector<PointerReceiver*> UiSystem::receiversOn(Object& o) {
    std::vector<PointerReceiver*> out;
    for (auto& c : o.components())
        if (auto* r = componentCast<PointerReceiver>(c.get()); r && c->isActiveAndEnabled()) out.push_back(r);
    return out;
}

void UiSystem::dispatch(const std::vector<InputEvent>& events) {
    Vec2 screen = screenSize();
    for (const InputEvent& e : events) {
        Vec2 px{e.x * screen.x, e.y * screen.y};
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                pointerDown(e.pointer, px);
                break;
            case InputEvent::Kind::PointerMove:
                pointerMove(e.pointer, px);
                break;
            case InputEvent::Kind::PointerUp:
                pointerUp(e.pointer, px);
                break;
            case InputEvent::Kind::KeyDown:
                key(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                break;
        }
    }
}

void UiSystem::pointerDown(int id, Vec2 px) {
    keys_.pointerUsed();
    layout();
    Object* hit = raycast(px);
    Object* target = hit;
    while (target && receiversOn(*target).empty()) target = target->parent();
    if (InputField* f = focus_.get(); f && (!target || target != &f->object())) f->setFocused(false);
    presses_[id] = {target, px, px};
    if (!target) return;
    PointerEventData data{id, px, {}, px, hit};
    for (PointerReceiver* r : receiversOn(*target)) r->onPointerDown(data);
}

void UiSystem::pointerMove(int id, Vec2 px) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& p = it->second;
    Vec2 delta = px - p.lastPosition;
    p.lastPosition = px;
    Object* target = p.receiver.get();
    if (!target || !target->activeInScene()) return;
    if (Object* scroller = dragTaker(*target, px - p.pressPosition)) {
        // The press becomes the scroller's, as if it had started there.
        for (PointerReceiver* r : receiversOn(*target)) r->onPointerCancel();
        p.receiver = scroller;
        target = scroller;
        PointerEventData down{id, p.pressPosition, {}, p.pressPosition, nullptr};
        for (PointerReceiver* r : receiversOn(*target)) r->onPointerDown(down);
        delta = px - p.pressPosition;
    }
    PointerEventData data{id, px, delta, p.pressPosition, nullptr};
    for (PointerReceiver* r : receiversOn(*target)) r->onDrag(data);
}

Object* UiSystem::dragTaker(Object& pressed, Vec2 moved) {
    auto takes = [](Object& o) {
        for (PointerReceiver* r : receiversOn(o))
            if (r->takesDrag()) return true;
        return false;
    };
    if (takes(pressed)) return nullptr;
    // About ten pixels of a 720-pixel-high screen before a press on a list's button turns into a drag.
    float slop = screenSize().y / 72.f;
    if (moved.x * moved.x + moved.y * moved.y < slop * slop) return nullptr;
    for (Object* o = pressed.parent(); o; o = o->parent())
        if (takes(*o)) return o;
    return nullptr;
}

void UiSystem::pointerUp(int id, Vec2 px) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press p = it->second;
    presses_.erase(it);
    Object* target = p.receiver.get();
    if (!target || !target->activeInScene()) return;
    layout();
    PointerEventData data{id, px, px - p.lastPosition, p.pressPosition, raycast(px)};
    for (PointerReceiver* r : receiversOn(*target)) r->onPointerUp(data);
}

void UiSystem::key(const std::string& name) {
    const bool typing = name.rfind("text:", 0) == 0;
    if (InputField* f = focus_.get(); f && f->isActiveAndEnabled()) {
        if (typing)
            f->insertText(std::string_view(name).substr(5));
        else if (name == "backspace")
            f->deleteBack();
        else if (name == "return" || name == "enter" || name == "keypad_enter" || name == "tab" || name == "up" ||
                 name == "down" || name == "pad_a" || name == "pad_b") {
            // Done typing; Tab and the arrows go on to the next control at once.
            f->setFocused(false);
            if (name == "tab" || name == "up" || name == "down") key(name);
        }
        return;
    }
    if (typing) return;
    const Input& in = engine().input();
    keys_.key(name, in.keyHeld("lshift") || in.keyHeld("rshift"));
}

void UiSystem::focusChanged(InputField& field, bool focused) {
    if (focused) {
        InputField* old = focus_.get();
        focus_ = &field;
        if (old && old != &field) old->setFocused(false);
    } else if (focus_.get() == &field) {
        focus_ = nullptr;
    }
}

void UiSystem::draw(Painter& painter) {
    layout();
    laidOutAtDraw_ = true;
    drawnScreen_ = screenSize();
    const std::vector<Layer> all = layers();
    const std::vector<const Object*> skip = apart(all);
    for (const Layer& layer : all) {
        Canvas* canvas = layer.root;
        auto visit = [&](Object& o, const std::optional<Rect>& clip, bool hideGraphic, float settling) {
            // What a mask clips away entirely is not painted (the rows of a long list out of view).
            if (clippedAway(o, clip)) hideGraphic = true;
            UiPaintContext ctx{painter, *canvas, o, settling};
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* g = componentCast<UiGraphic>(c.get())) {
                    if (!hideGraphic) g->paint(ctx);
                } else if (auto* d = componentCast<WorldDrawable>(c.get())) {
                    WorldQueue q;
                    d->drawWorld(q);
                    q.flush(
                        painter, [&](Vec2 p) { return canvas->toPixels(p); }, 1);
                }
            }
        };
        auto push = [&](Rect r) { painter.pushClip(r); };
        auto pop = [&] { painter.popClip(); };
        walk(layer.canvas->object(), std::nullopt, skip, visit, push, pop);
    }
    keys_.drawRing(painter);
}

void UiSystem::prepare(Object& o) {
    constexpr double kPrepareSeconds = 3;
    if (o.activeInScene()) return;  // drawn already
    const double until = engine().time().unscaledTime + kPrepareSeconds;
    for (Ahead& a : ahead_)
        if (a.object.get() == &o) {
            a.until = until;
            return;
        }
    ahead_.push_back({&o, until});
}

bool UiSystem::drawAhead(Painter& painter) {
    const double now = engine().time().unscaledTime;
    std::erase_if(ahead_, [&](const Ahead& a) {
        Object* o = a.object.get();
        return !o || o->destroyed() || o->activeInScene() || now > a.until;
    });
    if (ahead_.empty()) return false;
    const std::vector<const Object*> skip = apart(layers());
    for (const Ahead& a : ahead_) {
        Object& o = *a.object.get();
        Canvas* canvas = uiCanvas(o);
        // Only what would be drawn once this object is shown: its parents are on screen already.
        if (!canvas || !o.parent() || !o.parent()->activeInScene()) continue;
        auto visit = [&](Object& x, const std::optional<Rect>& clip, bool hideGraphic, float settling) {
            if (hideGraphic || clippedAway(x, clip)) return;  // not drawn once shown either
            UiPaintContext ctx{painter, *canvas, x, settling};
            for (auto& c : x.components())
                if (auto* g = componentCast<UiGraphic>(c.get()); g && g->enabled()) g->paintAhead(ctx);
        };
        auto push = [&](Rect r) { painter.pushClip(r); };
        auto pop = [&] { painter.popClip(); };
        // The object itself is hidden, so it is visited here; below it, as the frame's walk does.
        const float settling = o.scaleSettling();
        Mask* mask = activeMask(o);
        visit(o, std::nullopt, mask && !mask->showMaskGraphic, settling);
        std::optional<Rect> inner;
        if (mask) {
            auto bounds = uiScreenBounds(o);
            inner = bounds ? *bounds : Rect{};
            push(*inner);
        }
        for (size_t i = 0; i < o.childCount(); ++i)
            if (Object* ch = o.child(i); ch && std::find(skip.begin(), skip.end(), ch) == skip.end())
                walk(*ch, inner, skip, visit, push, pop, settling);
        if (mask) pop();
    }
    return true;
}

std::optional<Vec2> screenCentreFraction(Object& o) {
    if (o.destroyed() || !o.activeInScene()) return std::nullopt;
    auto corners = uiScreenCorners(o);
    if (!corners) return std::nullopt;
    Vec2 c = ((*corners)[0] + (*corners)[2]) * 0.5f;
    Vec2 s = screenSize();
    return Vec2{c.x / s.x, c.y / s.y};
}

bool tapObject(Object& o) {
    if (o.destroyed() || !o.activeInScene() || !o.scene()) return false;
    UiSystem& ui = o.scene()->system<UiSystem>();
    ui.layout();
    auto centre = screenCentreFraction(o);
    if (!centre) return false;
    Vec2 s = screenSize();
    Object* hit = ui.raycast({centre->x * s.x, centre->y * s.y});
    if (!hit || !(hit == &o || hit->isDescendantOf(o))) return false;
    Input& in = engine().input();
    InputEvent down{InputEvent::Kind::PointerDown, kTapPointer, centre->x, centre->y, {}};
    InputEvent up = down;
    up.kind = InputEvent::Kind::PointerUp;
    in.push(down);
    in.push(up);
    return true;
}

}  // namespace eng
