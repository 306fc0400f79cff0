/*
 * Turns each painter call into an entry holding its kind, its slot in that kind's list, a hash of
 * its values and the rectangle it may touch. Each drawing method restarts the call hash, mixes in
 * its values, has the entry added, and only then stores its arguments, so the slot number is the
 * list's size beforehand. Two recordings are compared entry by entry, and differing entries yield
 * the rectangles to repaint. Replaying walks the entries in order and fetches the arguments from
 * the lists.
 */
#include "platform/render/RecordingPainter.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Must equal the initial value of hash_ in the header: reset() returns to it, and a recorder's
// first frame has to match the same frame recorded after a reset.
constexpr uint64_t kFnvStart = 1469598103934665603ull;
constexpr float kEdge = 2;  // smoothed edges and the overhang of a text's letters

// Smallest upright rectangle around the vertices, widened by kEdge on each side: x from 10 to 30
// gives x 8 and width 24.
Rect boundsOf(const std::vector<DrawVertex>& v) {
    if (v.empty()) return {};
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const DrawVertex& d : v) {
        x0 = std::min(x0, d.position.x), x1 = std::max(x1, d.position.x);
        y0 = std::min(y0, d.position.y), y1 = std::max(y1, d.position.y);
    }
    return {x0 - kEdge, y0 - kEdge, x1 - x0 + 2 * kEdge, y1 - y0 + 2 * kEdge};
}

Rect boundsOf(const TextDraw& t) {
    // The fourth corner completes the parallelogram, so turned text is covered too.
    const Vec2 br{t.topRight.x + t.bottomLeft.x - t.topLeft.x, t.topRight.y + t.bottomLeft.y - t.topLeft.y};
    std::vector<DrawVertex> corners = {{t.topLeft, {}, {}}, {t.topRight, {}, {}}, {t.bottomLeft, {}, {}}, {br, {}, {}}};
    Rect r = boundsOf(corners);
    // A line that does not wrap may run a little past its box, and letters stand out of it above
    // and below.
    const float h = std::max(r.h, t.fontSize);
    // For an upright 100x30 box at (0, 0) with font size 20, r is {-2, -2, 104, 34} and h is 34,
    // giving {-36, -19, 172, 68}.
    return {r.x - h, r.y - h / 2, r.w + 2 * h, r.h + h};
}

// A rectangle without width or height counts as nothing, so its position doesn't stretch the
// result.
Rect unite(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// Needs callHash_ complete, since it is both stored with the call and folded into the frame's
// hash.
void RecordingPainter::add(Kind kind, size_t index, Rect bounds) {
    calls_.push_back({kind, index, callHash_, bounds});
    // The frame's fingerprint follows every call's hash in order.
    for (int i = 0; i < 8; ++i) hash_ = (hash_ ^ ((callHash_ >> (8 * i)) & 0xff)) * 1099511628211ull;
}

void RecordingPainter::mix(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) callHash_ = (callHash_ ^ p[i]) * 1099511628211ull;  // FNV-1a
}

void RecordingPainter::clear(Color background) {
    callHash_ = kFnvStart;
    mixValue(Kind::Clear);
    mixValue(background);
    add(Kind::Clear, clears_.size(), {-1e9f, -1e9f, 2e9f, 2e9f});
    clears_.push_back(background);
}

void RecordingPainter::mesh(const Picture& picture, const std::vector<DrawVertex>& vertices,
                            const std::vector<int>& indices, Vec2 drawnPixels) {
    callHash_ = kFnvStart;
    mixValue(Kind::Mesh);
    mix(picture.name.data(), picture.name.size());
    for (const DrawVertex& v : vertices) {
        mixValue(v.position);
        mixValue(v.color);
        mixValue(v.uv);
    }
    if (!indices.empty()) mix(indices.data(), indices.size() * sizeof(int));
    // Part of the hash although it leaves the bounds alone, so a change in it alone still marks
    // the mesh's place as changed.
    mixValue(drawnPixels);
    add(Kind::Mesh, meshes_.size(), boundsOf(vertices));
    meshes_.push_back({picture, vertices, indices, drawnPixels});
}

void RecordingPainter::text(const TextDraw& t) {
    callHash_ = kFnvStart;
    mixValue(Kind::Text);
    mix(t.text.data(), t.text.size());
    mixValue(t.fontSize);
    mixValue(t.color);
    mixValue(t.bold);
    mixValue(t.wrap);
    mixValue(t.align);
    mixValue(t.boxSize);
    mixValue(t.topLeft);
    mixValue(t.topRight);
    mixValue(t.bottomLeft);
    add(Kind::Text, texts_.size(), boundsOf(t));
    texts_.push_back(t);
}

void RecordingPainter::pushClip(Rect r) {
    callHash_ = kFnvStart;
    mixValue(Kind::PushClip);
    mixValue(r);
    // A clip that moves changes what shows inside the old place and the new one.
    add(Kind::PushClip, clips_.size(), r);
    clips_.push_back(r);
}

void RecordingPainter::popClip() {
    callHash_ = kFnvStart;
    mixValue(Kind::PopClip);
    // There is nothing to store, so the index is unused and the bounds are empty.
    add(Kind::PopClip, 0, {});
}

namespace {
float area(const Rect& r) { return std::max(0.f, r.w) * std::max(0.f, r.h); }

// Adds a changed place to the list, joining it with one it overlaps or lies close to (joining costs
// less than painting twice what both cover); past the list's length everything becomes one place.
void addArea(std::vector<Rect>& areas, Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    // Joining makes r larger, so it may now reach places already passed over and the search
    // restarts. Two 10x10 squares side by side with a gap of 5 join (250 against 300); with a gap
    // of 12 they stay apart (320 against 300). It ends because each join removes an entry.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            const Rect u = unite(areas[i], r);
            if (area(u) <= 1.5f * (area(areas[i]) + area(r))) {
                r = u;
                areas.erase(areas.begin() + static_cast<long>(i));
                joined = true;
                break;
            }
        }
    }
    areas.push_back(r);
    if (areas.size() > RecordingPainter::kMostAreas) {
        Rect all{};
        for (const Rect& a : areas) all = unite(all, a);
        areas.assign(1, all);
    }
}
}  // namespace

std::optional<std::vector<Rect>> RecordingPainter::changedSince(const RecordingPainter& before) const {
    if (before.calls_.size() != calls_.size()) return std::nullopt;
    std::vector<Rect> changed;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& now = calls_[i];
        const Call& then = before.calls_[i];
        if (now.kind != then.kind) return std::nullopt;
        // Bounds are worked out from hashed values, so equal hashes need no comparison of bounds.
        if (now.hash == then.hash) continue;
        if (now.kind == Kind::Clear) return std::nullopt;
        // The old place must be repainted as well as the new one, or a moved drawing would leave
        // its former image behind.
        addArea(changed, unite(now.bounds, then.bounds));
    }
    return changed;
}

void RecordingPainter::replay(Painter& painter) const {
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Kind::Clear:
                painter.clear(clears_[c.index]);
                break;
            case Kind::Mesh: {
                const Mesh& m = meshes_[c.index];
                painter.mesh(m.picture, m.vertices, m.indices, m.drawnPixels);
                break;
            }
            case Kind::Text:
                painter.text(texts_[c.index]);
                break;
            case Kind::PushClip:
                painter.pushClip(clips_[c.index]);
                break;
            case Kind::PopClip:
                painter.popClip();
                break;
        }
    }
}

void RecordingPainter::reset() {
    calls_.clear();
    clears_.clear();
    meshes_.clear();
    texts_.clear();
    clips_.clear();
    // callHash_ needs no reset because each drawing method restarts it.
    hash_ = kFnvStart;
}

}  // namespace eng
