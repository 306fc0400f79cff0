#include "platform/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/render/Painter.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiSystem.h"

namespace eng {

ENG_REGISTER(NoKeyFocus)

void NoKeyFocus::onEnable() {
    scene().system<UiSystem>().keyFocus().partsChanged();
}

void NoKeyFocus::onDisable() {
    if (auto* ui = scene().findSystem<UiSystem>()) ui->keyFocus().partsChanged();
}

namespace {

constexpr float kStickPush = 0.5f;       // stick travel that counts as a push
constexpr float kStickFirstRepeat = 0.4f;  // seconds held before the focus moves on by itself
constexpr float kStickRepeat = 0.15f;

Button* buttonOn(Object& o) {
    auto* b = o.getComponent<Button>();
    return b && b->isActiveAndEnabled() && b->interactable ? b : nullptr;
}
InputField* fieldOn(Object& o) {
    auto* f = o.getComponent<InputField>();
    return f && f->isActiveAndEnabled() && f->interactable ? f : nullptr;
}
bool control(Object& o) { return buttonOn(o) || fieldOn(o); }


ScrollList* listAbove(Object& o) {
    for (Object* p = o.parent(); p; p = p->parent())
        if (auto* s = p->getComponent<ScrollList>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

Vec2 centreOf(Object& o) {
    auto b = uiScreenBounds(o);
    return b ? Vec2{b->x + b->w / 2, b->y + b->h / 2} : Vec2{};
}

float areaOf(Object& o) {
    auto b = uiScreenBounds(o);
    return b ? b->w * b->h : 0;
}

bool hits(UiSystem& ui, Object& o, Vec2 px) {
    Object* hit = ui.raycast(px);
    return hit && (hit == &o || hit->isDescendantOf(o));
}

bool onScreen(Vec2 p) {
    Vec2 s = screenSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.x && p.y <= s.y;
}

// A part marked NoKeyFocus is passed over whole: a match's screen controls are most of its UI.
void collect(Object& o, std::vector<Object*>& out) {
    if (!o.activeSelf()) return;
    if (auto* n = o.getComponent<NoKeyFocus>(); n && n->enabled()) return;
    if (control(o)) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* c = o.child(i)) collect(*c, out);
}

// Reading order: rows from the top (centres within a few pixels share a row), left to right in a row.
void sortForReading(std::vector<Object*>& v) {
    std::vector<std::pair<Vec2, Object*>> c;
    for (Object* o : v) c.push_back({centreOf(*o), o});
    std::stable_sort(c.begin(), c.end(), [](auto& a, auto& b) { return a.first.y < b.first.y; });
    const float row = screenSize().y / 60;
    for (size_t i = 0; i < c.size();) {
        size_t j = i + 1;
        while (j < c.size() && c[j].first.y - c[i].first.y < row) ++j;
        std::stable_sort(c.begin() + i, c.begin() + j, [](auto& a, auto& b) { return a.first.x < b.first.x; });
        i = j;
    }
    for (size_t i = 0; i < c.size(); ++i) v[i] = c[i].second;
}

}  // namespace

void KeyFocus::controlShown(Component& control) {
    for (auto& c : shown_)
        if (c.get() == &control) return;
    shown_.emplace_back(&control);
    partsChanged();
}

void KeyFocus::controlHidden(Component& control) {
    std::erase_if(shown_, [&](const Ref<Component>& c) { return !c || c.get() == &control; });
    partsChanged();
}

// Whether a shown control lies on a canvas the focus walks without a part it passes over on the way:
// those are the only ones the walk below could find. Looked at again only after a control, a part
// passed over or a canvas came or went, or something moved to another parent.
bool KeyFocus::anyOutsidePassedOver() {
    const uint64_t reparents = ui_.scene().reparents();
    if (outsideAtParts_ == partChanges_ && outsideAtReparents_ == reparents) return anyOutside_;
    outsideAtParts_ = partChanges_;
    outsideAtReparents_ = reparents;
    anyOutside_ = false;
    for (auto& ref : shown_) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        for (Object* o = &c->object(); o && !anyOutside_; o = o->parent()) {
            if (auto* n = o->getComponent<NoKeyFocus>(); n && n->enabled()) break;
            if (auto* canvas = o->getComponent<Canvas>(); canvas && canvas->isLayer()) anyOutside_ = true;
        }
        if (anyOutside_) break;
    }
    return anyOutside_;
}

std::vector<Object*> KeyFocus::reachable() {
    if (!anyOutsidePassedOver()) return {};
    std::vector<Object*> all;
    for (const UiSystem::Layer& l : ui_.layers()) collect(l.canvas->object(), all);
    // Most match frames show no control the keys could reach: no layout is needed to say so.
    if (all.empty()) return {};
    ui_.layout();
    std::vector<Object*> out;
    for (Object* o : all) {
        Vec2 c = centreOf(*o);
        if (onScreen(c) && hits(ui_, *o, c)) {
            out.push_back(o);
            continue;
        }
        // A control of a list is reachable when its list is: the list scrolls it into view.
        if (ScrollList* list = listAbove(*o)) {
            Object& view = list->object();
            Vec2 vc = centreOf(view);
            if (onScreen(vc) && hits(ui_, view, vc)) out.push_back(o);
        }
    }
    return out;
}

Object* KeyFocus::mainOf(const std::vector<Object*>& controls) const {
    Object* best = nullptr;
    float bestArea = -1;
    for (Object* o : controls) {
        Button* b = buttonOn(*o);
        if (b && b->focusFirst) return o;
        // Text fields are for typing into, not the window's way on.
        float a = b ? areaOf(*o) : 0;
        if (a > bestArea) best = o, bestArea = a;
    }
    return best;
}

std::vector<Object*> KeyFocus::refresh() {
    refreshedFrame_ = engine().time().frame;
    std::vector<Object*> now = reachable();
    Object* current = focused_.get();
    const auto at = std::find(now.begin(), now.end(), current);
    const bool kept = current && at != now.end();
    Object* take = nullptr;
    // A main button shown just now takes the focus, unless it lies under the focused control (the
    // page's Play coming back beneath an open message).
    for (auto it = kept ? at + 1 : now.begin(); it != now.end(); ++it) {
        Object* o = *it;
        Button* b = buttonOn(*o);
        if (!b || !b->focusFirst) continue;
        bool isNew = std::none_of(seen_.begin(), seen_.end(), [o](const Ref<Object>& r) { return r.get() == o; });
        if (isNew) take = o;  // the topmost of the newly shown main buttons
    }
    if (take) focus(take);
    else if (!kept) focus(mainOf(now));
    seen_.assign(now.begin(), now.end());
    return now;
}

bool KeyFocus::engaged() {
    if (refreshedFrame_ != engine().time().frame) refresh();
    return focused_.get() != nullptr;
}

void KeyFocus::focus(Object* o) {
    focused_ = o;
    if (o) keepInView(*o);
}

void KeyFocus::keepInView(Object& o) {
    ScrollList* list = listAbove(o);
    if (!list) return;
    auto item = uiScreenBounds(o);
    auto view = uiScreenBounds(list->object());
    Canvas* canvas = uiCanvas(o);
    if (!item || !view || !canvas) return;
    const float perPixel = 1 / std::max(1e-3f, canvas->scaleFactor());
    const float margin = 8;
    if (list->vertical) {
        if (item->y < view->y) list->scrollBy(-((view->y - item->y) * perPixel + margin));
        else if (item->y + item->h > view->y + view->h)
            list->scrollBy((item->y + item->h - view->y - view->h) * perPixel + margin);
    } else {
        if (item->x < view->x) list->scrollBy(-((view->x - item->x) * perPixel + margin));
        else if (item->x + item->w > view->x + view->w)
            list->scrollBy((item->x + item->w - view->x - view->w) * perPixel + margin);
    }
    ui_.layout();
}

void KeyFocus::move(int dx, int dy) {
    const std::vector<Object*> now = refresh();
    Object* from = focused_.get();
    if (!from) return;
    const Vec2 c = centreOf(*from);
    Object* best = nullptr;
    float bestScore = 0;
    for (Object* o : now) {
        if (o == from) continue;
        Vec2 v = centreOf(*o) - c;
        float along = v.x * static_cast<float>(dx) + v.y * static_cast<float>(dy);
        float across = std::fabs(v.x * static_cast<float>(dy) - v.y * static_cast<float>(dx));
        if (along < 1) continue;
        // Straight ahead counts most: a control off to the side is a worse match than one further on.
        float score = along + 2.5f * across;
        if (!best || score < bestScore) best = o, bestScore = score;
    }
    if (best) focus(best);
}

void KeyFocus::step(int by) {
    std::vector<Object*> order = refresh();
    if (order.empty()) return;
    sortForReading(order);
    auto it = std::find(order.begin(), order.end(), focused_.get());
    const int n = static_cast<int>(order.size());
    int i = it == order.end() ? (by > 0 ? -1 : 0) : static_cast<int>(it - order.begin());
    focus(order[static_cast<size_t>(((i + by) % n + n) % n)]);
}

void KeyFocus::press() {
    refresh();
    Object* o = focused_.get();
    if (!o) return;
    if (InputField* f = fieldOn(*o)) f->setFocused(true);
    else if (Button* b = buttonOn(*o)) b->click();
}

bool KeyFocus::key(std::string_view name, bool shiftHeld) {
    auto use = [this] {
        ringShown_ = true;
        return true;
    };
    if (name == "up" || name == "pad_dpup") return move(0, -1), use();
    if (name == "down" || name == "pad_dpdown") return move(0, 1), use();
    if (name == "left" || name == "pad_dpleft") return move(-1, 0), use();
    if (name == "right" || name == "pad_dpright") return move(1, 0), use();
    if (name == "tab") return step(shiftHeld ? -1 : 1), use();
    if (name == "return" || name == "enter" || name == "keypad_enter" || name == "space" || name == "pad_a") {
        press();
        return use();
    }
    return false;
}

void KeyFocus::frame(float dt) {
    const Input& in = engine().input();
    Vec2 s = in.gamepadStick(0);
    int dir = 0;
    if (std::max(std::fabs(s.x), std::fabs(s.y)) > kStickPush)
        dir = std::fabs(s.y) >= std::fabs(s.x) ? (s.y > 0 ? 1 : 2) : (s.x < 0 ? 3 : 4);
    if (dir != stickDir_) {
        stickDir_ = dir;
        stickRepeat_ = kStickFirstRepeat;
        if (dir) key(dir == 1 ? "pad_dpup" : dir == 2 ? "pad_dpdown" : dir == 3 ? "pad_dpleft" : "pad_dpright", false);
    } else if (dir) {
        stickRepeat_ -= dt;
        if (stickRepeat_ <= 0) {
            stickRepeat_ = kStickRepeat;
            key(dir == 1 ? "pad_dpup" : dir == 2 ? "pad_dpdown" : dir == 3 ? "pad_dpleft" : "pad_dpright", false);
        }
    }
    if (ringShown_ && refreshedFrame_ != engine().time().frame) refresh();
}

void KeyFocus::drawRing(Painter& painter) {
    Object* o = focused_.get();
    if (!ringShown_ || !o || !o->activeInScene()) return;
    auto b = uiScreenBounds(*o);
    if (!b) return;
    const float w = std::max(3.f, screenSize().y / 180);  // 4 px on a 720-pixel-high screen
    const float g = w;                                     // gap between the control and the ring
    const Rect r{b->x - g - w, b->y - g - w, b->w + 2 * (g + w), b->h + 2 * (g + w)};
    const Color gold{1, 0.84f, 0.29f, 1};
    auto bar = [&](float x, float y, float bw, float bh, Color col) {
        std::vector<DrawVertex> v = {{{x, y}, col, {}}, {{x + bw, y}, col, {}}, {{x + bw, y + bh}, col, {}},
                                     {{x, y + bh}, col, {}}};
        painter.mesh(Picture{}, v, {0, 1, 2, 0, 2, 3}, {bw, bh});
    };
    // A dark edge outside the gold one, so the ring reads on light panels and dark ones alike.
    const Color dark{0.1f, 0.1f, 0.16f, 0.85f};
    bar(r.x - 2, r.y - 2, r.w + 4, w + 2, dark);
    bar(r.x - 2, r.y + r.h - w, r.w + 4, w + 2, dark);
    bar(r.x - 2, r.y - 2, w + 2, r.h + 4, dark);
    bar(r.x + r.w - w, r.y - 2, w + 2, r.h + 4, dark);
    bar(r.x, r.y, r.w, w, gold);
    bar(r.x, r.y + r.h - w, r.w, w, gold);
    bar(r.x, r.y, w, r.h, gold);
    bar(r.x + r.w - w, r.y, w, r.h, gold);
}

}  // namespace eng
