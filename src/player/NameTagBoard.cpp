#include "player/NameTagBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/NameTag.h"

namespace {

// The comparisons are strict, so boxes exactly gap apart count as clear. The gap applies
// vertically only; side by side, tags may touch.
bool overlaps(const eng::Rect& a, const eng::Rect& b, float gap) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

bool meetsAny(const eng::Rect& r, const std::vector<eng::Rect>& panels) {
    return std::any_of(panels.begin(), panels.end(), [&](const eng::Rect& p) { return overlaps(r, p, 0); });
}

// Out of every panel it meets, to the nearer of the panel's top and bottom edges: up where that stays on
// the screen and clear of the other panels, else down.
void clearOfPanels(eng::Rect& r, const std::vector<eng::Rect>& panels, float gap) {
    // Leaving one panel downwards can land on another, hence the repeat, bounded by the panel
    // count.
    for (size_t pass = 0; pass <= panels.size(); ++pass) {
        auto met = std::find_if(panels.begin(), panels.end(), [&](const eng::Rect& p) { return overlaps(r, p, 0); });
        if (met == panels.end()) return;
        eng::Rect above = r, below = r;
        above.y = met->y - gap - r.h;
        below.y = met->y + met->h + gap;
        // With a panel from y 10 to 30, gap 2 and a tag 8 high at y 12, up is a move of 12 to y 0
        // and down one of 20 to y 32, so it goes up; from y 20 the moves are 20 and 12, so it goes
        // down.
        const bool up = above.y >= 0 && !meetsAny(above, panels) && r.y - above.y < below.y - r.y;
        r = up ? above : below;
    }
}

// The tags placed so far by cells of a grid about a tag's size, so a tag is checked only against
// those placed near it: a crowd costs in proportion to its size, not its square.
class PlacedTags {
  public:
    PlacedTags(const std::vector<eng::Rect>& tags, float gap) {
        for (const eng::Rect& t : tags) {
            cellW_ = std::max(cellW_, t.w);
            cellH_ = std::max(cellH_, t.h + gap);
        }
        cells_.reserve(tags.size() * 2);
    }

    void add(const eng::Rect& r) {
        const int index = static_cast<int>(placed_.size());
        placed_.push_back(r);
        forCells(r.x, r.x + r.w, r.y, r.y + r.h, [&](int64_t key) { cells_[key].push_back(index); });
    }

    // The first tag placed (in placing order) that `r` meets, or null.
    const eng::Rect* firstMet(const eng::Rect& r, float gap) const {
        int first = -1;
        forCells(r.x, r.x + r.w, r.y - gap, r.y + r.h + gap, [&](int64_t key) {
            auto it = cells_.find(key);
            if (it == cells_.end()) return;
            for (int i : it->second)
                if ((first < 0 || i < first) && overlaps(r, placed_[static_cast<size_t>(i)], gap)) first = i;
        });
        return first < 0 ? nullptr : &placed_[static_cast<size_t>(first)];
    }

    size_t size() const { return placed_.size(); }

  private:
    static int64_t cell(float v, float size) {
        return static_cast<int64_t>(std::floor(std::clamp(v / size, -1e9f, 1e9f)));
    }
    template <class F>
    void forCells(float x0, float x1, float y0, float y1, F&& f) const {
        const int64_t cx0 = cell(x0, cellW_), cx1 = cell(x1, cellW_), cy0 = cell(y0, cellH_), cy1 = cell(y1, cellH_);
        for (int64_t cx = cx0; cx <= cx1; ++cx)
            for (int64_t cy = cy0; cy <= cy1; ++cy) f(cx * 4000000007ll + cy);
    }

    float cellW_ = 1, cellH_ = 1;
    std::vector<eng::Rect> placed_;
    std::unordered_map<int64_t, std::vector<int>> cells_;
};

}  // namespace

void NameTagBoard::add(NameTag& tag) {
    Tag t;
    t.tag = &tag;
    tags_.push_back(std::move(t));
}

eng::Canvas* NameTagBoard::canvasOf(Tag& t) {
    const uint64_t now = scene_.reparents();
    if (t.checkedAt != now || !t.canvas) {
        t.canvas = eng::uiCanvas(t.tag->object());
        t.checkedAt = now;
    }
    return t.canvas.get();
}

void NameTagBoard::keepClearOf(eng::Object& panel) {
    Panel p;
    p.object = &panel;
    panels_.push_back(std::move(p));
}

namespace {

// The tags placed so far, looked through in placing order: for the handful of a normal match this is
// cheaper than the grid, and it finds the same first tag met.
class PlacedInOrder {
  public:
    explicit PlacedInOrder(std::vector<eng::Rect>& storage) : placed_(storage) { placed_.clear(); }
    void add(const eng::Rect& r) { placed_.push_back(r); }
    const eng::Rect* firstMet(const eng::Rect& r, float gap) const {
        for (const eng::Rect& p : placed_)
            if (overlaps(r, p, gap)) return &p;
        return nullptr;
    }
    size_t size() const { return placed_.size(); }

  private:
    std::vector<eng::Rect>& placed_;
};

constexpr size_t kFewTags = 48;  // up to this many tags, the plain list

template <class Placed>
void placeAll(const std::vector<eng::Rect>& tags, const std::vector<eng::Rect>& panels, float gap, Placed& placed,
              std::vector<float>& up) {
    up.clear();
    up.reserve(tags.size());
    for (const eng::Rect& natural : tags) {
        eng::Rect r = natural;
        clearOfPanels(r, panels, gap);
        // Each move clears the tag it met. A tag that has climbed past a screenful of others has no
        // place a player could read it in, so a crowd costs a bounded number of moves a tag.
        const size_t moves = std::min(2 * placed.size() + 2, NameTagBoard::kMaxMoves);
        for (size_t tries = 0; tries < moves; ++tries) {
            const eng::Rect* met = placed.firstMet(r, gap);
            if (!met) break;
            eng::Rect above = r;
            above.y = met->y - gap - r.h;
            if (above.y >= 0 && !meetsAny(above, panels)) {
                r = above;
            } else {
                r.y = met->y + met->h + gap;
                clearOfPanels(r, panels, gap);
            }
        }
        placed.add(r);
        up.push_back(natural.y - r.y);
    }
}

}  // namespace

std::vector<float> NameTagBoard::Arrange(const std::vector<eng::Rect>& tags, const std::vector<eng::Rect>& panels,
                                         float gap) {
    std::vector<float> up;
    std::vector<eng::Rect> scratch;
    arrangeInto(tags, panels, gap, up, scratch);
    return up;
}

void NameTagBoard::arrangeInto(const std::vector<eng::Rect>& tags, const std::vector<eng::Rect>& panels, float gap,
                               std::vector<float>& up, std::vector<eng::Rect>& scratch) {
    if (tags.size() <= kFewTags) {
        PlacedInOrder placed(scratch);
        placeAll(tags, panels, gap, placed, up);
    } else {
        PlacedTags placed(tags, gap);
        placeAll(tags, panels, gap, placed, up);
    }
}

void NameTagBoard::frameEnd() {
    std::erase_if(tags_, [](const Tag& t) { return !t.tag; });
    std::erase_if(panels_, [](const Panel& p) { return !p.object; });
    if (tags_.empty()) return;
    eng::Camera* cam = camera_.get();
    if (!cam || !cam->isActiveAndEnabled()) {
        cam = eng::Camera::main(scene_);
        camera_ = cam;
    }
    if (!cam) return;

    auto& shown = shown_;
    auto& rects = rects_;
    shown.clear();
    rects.clear();
    const eng::Camera::PixelMap toPixels = cam->pixelMap();
    for (Tag& entry : tags_) {
        NameTag& tag = *entry.tag;
        eng::Object& o = tag.object();
        eng::Object* holder = o.parent();
        const eng::Rect box = tag.LocalBox();
        if (!holder || box.w <= 0 || !tag.isActiveAndEnabled()) continue;
        eng::Canvas* canvas = canvasOf(entry);
        if (!canvas || canvas->fillsScreen()) continue;  // tags in the world only
        // The tag's box where it would stand unmoved, in screen pixels.
        eng::Vec2 a = toPixels(holder->transformPoint(eng::Vec2{box.x, box.y}));
        eng::Vec2 b = toPixels(holder->transformPoint(eng::Vec2{box.x + box.w, box.y + box.h}));
        eng::Vec2 unit =
            toPixels(holder->transformPoint(eng::Vec2{0, 1})) - toPixels(holder->transformPoint(eng::Vec2{0, 0}));
        const float ppu = -unit.y;
        if (ppu <= 0) continue;
        rects.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        shown.push_back({&tag, ppu});
    }
    auto& panels = panelRects_;
    panels.clear();
    const eng::Vec2 screen = eng::screenSize();
    for (Panel& p : panels_) {
        if (!p.object->activeInScene()) continue;
        if (p.screen != screen) {
            auto bounds = eng::uiScreenBounds(*p.object);
            p.onScreen = bounds.has_value();
            p.rect = bounds.value_or(eng::Rect{});
            p.screen = screen;
        }
        if (p.onScreen) panels.push_back(p.rect);
    }

    arrangeInto(rects, panels, kGap, up_, placedScratch_);
    const std::vector<float>& up = up_;
    const float glide = std::clamp(eng::engine().time().deltaTime * kGlide, 0.f, 1.f);
    for (size_t i = 0; i < shown.size(); ++i) {
        NameTag& tag = *shown[i].tag;
        const float want = up[i] / shown[i].pixelsPerUnit;
        float lift = tag.Lift() + (want - tag.Lift()) * glide;
        eng::Rect at = rects[i];
        at.y -= lift * shown[i].pixelsPerUnit;
        if (meetsAny(at, panels)) lift = want;  // out from under a panel at once
        tag.SetLift(lift);
    }
}
