/*
 * Builds the triangles that draw a picture or a plain colour in the object's rectangle. paint()
 * gets the rectangle from drawnRect() and takes the first case that applies: cover, nine-slice,
 * then fill, so a covering picture ignores both the border and the fill. The mesh builders are
 * static and work from their arguments alone. Positions run y up, while picture coordinates run
 * down from the top edge.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/ArtCatalog.h"
#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"

namespace eng {

ENG_REGISTER(Image)

void Image::describe(TypeBuilder<Image>& b) {
    b.inherit<UiGraphic>()
        .field("picture", &Image::picture)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("coverAspect", &Image::coverAspect)
        .field("sliceBorder", &Image::sliceBorder);
}

namespace {
// Picture coordinates come from where the point lies in `r`; a side of zero length gives 0 instead
// of a division by zero.
DrawVertex vertexAt(Rect r, Vec2 p, Color c) {
    float u = r.w != 0 ? (p.x - r.x) / r.w : 0;
    float v = r.h != 0 ? 1 - (p.y - r.y) / r.h : 0;
    return {p, c, {u, v}};
}

// Coordinates are measured against `full`, so a smaller `part` cuts the picture rather than
// squeezing it.
void addRect(Mesh& m, Rect full, Rect part, Color c) {
    m.addQuad({vertexAt(full, {part.x, part.y}, c), vertexAt(full, {part.x + part.w, part.y}, c),
               vertexAt(full, {part.x + part.w, part.y + part.h}, c),
               vertexAt(full, {part.x, part.y + part.h}, c)});
}

// Where a ray from the rectangle's centre at `angle` (radians) leaves the rectangle.
Vec2 edgePoint(Rect r, float angle) {
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    Vec2 d{std::cos(angle), std::sin(angle)};
    // Distances along the ray to the side edges and to the top or bottom; the nearer one is the
    // exit. A ray almost parallel to a pair of edges gets a huge distance, so the other pair
    // decides.
    float tx = std::fabs(d.x) > 1e-6f ? (r.w / 2) / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? (r.h / 2) / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

void addRadial(Mesh& m, Rect r, Color col, float amount, int origin, bool clockwise) {
    constexpr float kPi = 3.14159265f;
    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
    // An origin out of range is clamped, so 7 starts at the left like 3.
    float start = starts[std::clamp(origin, 0, 3)];
    float sweep = amount * 2 * kPi * (clockwise ? -1.f : 1.f);
    // Angles along the sweep: the start, every corner passed, the end.
    std::vector<float> along{0};
    float hw = r.w / 2, hh = r.h / 2;
    for (Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
        float a = std::atan2(corner.y, corner.x) - start;
        // Distance travelled along the sweep's direction to reach this corner, in [0, 2pi).
        float t = clockwise ? -a : a;
        // fmod keeps the sign, so a negative distance still needs a full turn added. Clockwise
        // from the bottom, the top right corner comes out at -135 degrees and becomes 225.
        t = std::fmod(t, 2 * kPi);
        if (t < 0) t += 2 * kPi;
        // A corner at the very start or end is left out, since it would add a triangle with no
        // area.
        if (t > 1e-5f && t < std::fabs(sweep) - 1e-5f) along.push_back(t);
    }
    along.push_back(std::fabs(sweep));
    std::sort(along.begin(), along.end());
    Vec2 c{r.x + hw, r.y + hh};
    // Indices count from here, so the fan stays right in a mesh that already has vertices.
    int centre = static_cast<int>(m.vertices.size());
    m.vertices.push_back(vertexAt(r, c, col));
    for (float t : along) m.vertices.push_back(vertexAt(r, edgePoint(r, start + (clockwise ? -t : t)), col));
    // One triangle for each neighbouring pair of edge points. A quarter fill from the bottom has
    // points at 0, 45 and 90 degrees, which gives two triangles.
    for (size_t i = 1; i + 1 < along.size() + 1; ++i) {
        m.indices.push_back(centre);
        m.indices.push_back(centre + static_cast<int>(i));
        m.indices.push_back(centre + static_cast<int>(i) + 1);
    }
}
}  // namespace

Mesh Image::fillMesh(Rect r, Color c, const std::string& method, float amount, int origin, bool clockwise) {
    Mesh m;
    amount = clamp01(amount);
    if (amount <= 0 || r.w == 0 || r.h == 0) return m;
    // An unknown method draws the whole rectangle for any amount above 0.
    if (amount >= 1 || (method != "horizontal" && method != "vertical" && method != "radial")) {
        addRect(m, r, r, c);
    } else if (method == "horizontal") {
        float w = r.w * amount;
        // An origin other than 1 counts as the left. A quarter of a 200 wide rectangle from the
        // right starts 150 in.
        addRect(m, r, {origin == 1 ? r.x + r.w - w : r.x, r.y, w, r.h}, c);
    } else if (method == "vertical") {
        float h = r.h * amount;
        addRect(m, r, {r.x, origin == 1 ? r.y + r.h - h : r.y, r.w, h}, c);
    } else {
        // The sweep is measured on the unit square and stretched over the rectangle, so an eighth
        // always reaches a corner whatever the rectangle's shape.
        addRadial(m, {0, 0, 1, 1}, c, amount, origin, clockwise);
        for (auto& v : m.vertices) v = vertexAt(r, {r.x + v.position.x * r.w, r.y + v.position.y * r.h}, c);
    }
    return m;
}

Mesh Image::slicedMesh(Rect r, Color c, float border, Vec2 pictureSize) {
    Mesh m;
    if (r.w <= 0 || r.h <= 0 || pictureSize.x <= 0 || pictureSize.y <= 0) return m;
    // The corners take `border` picture pixels. A rectangle smaller than two of them draws all four
    // corners scaled down alike, so they stay round rather than cut off. The middle keeps at least
    // two picture pixels to stretch: a middle of none cannot be sampled.
    const float ux = std::clamp(std::min(border, pictureSize.x / 2 - 1), 0.f, pictureSize.x / 2),
                uy = std::clamp(std::min(border, pictureSize.y / 2 - 1), 0.f, pictureSize.y / 2);
    // One factor serves both axes, so the corners keep their shape. With 20 pixel corners, a
    // rectangle 30 by 100 gives 30 / 40 = 0.75, so they are drawn 15 wide and 15 high. A zero
    // border divides to infinity, which the minimum passes over.
    const float k = std::min({1.f, r.w / (2 * ux), r.h / (2 * uy)});
    const float bx = ux * k, by = uy * k;
    float xs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
    float ys[4] = {r.y, r.y + by, r.y + r.h - by, r.y + r.h};  // bottom up
    float us[4] = {0, ux / pictureSize.x, 1 - ux / pictureSize.x, 1};
    // Runs opposite to `ys`, because the bottom row of the rectangle shows the bottom of the
    // picture.
    float vs[4] = {1, 1 - uy / pictureSize.y, uy / pictureSize.y, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Empty strips are skipped, such as the middle column when the corners meet.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            m.addQuad({DrawVertex{{xs[i], ys[j]}, c, {us[i], vs[j]}},
                       DrawVertex{{xs[i + 1], ys[j]}, c, {us[i + 1], vs[j]}},
                       DrawVertex{{xs[i + 1], ys[j + 1]}, c, {us[i + 1], vs[j + 1]}},
                       DrawVertex{{xs[i], ys[j + 1]}, c, {us[i], vs[j + 1]}}});
        }
    return m;
}

Rect Image::slicedFillRect(Rect r, const std::string& method, float amount, int origin) {
    if (method != "horizontal") return r;
    const float w = r.w * std::clamp(amount, 0.f, 1.f);
    if (origin == 1) r.x += r.w - w;
    r.w = w;
    return r;
}

Rect Image::drawnRect() const {
    Rect r = uiLocalRect(object());
    if (!preserveAspect || picture.empty()) return r;
    Vec2 ps = ArtCatalog::shared().pixelSize(picture);
    if (ps.x <= 0 || ps.y <= 0 || r.w == 0 || r.h == 0) return r;
    float aspect = ps.x / ps.y;
    // Sizes may be negative, so shapes are compared by absolute value and the sign is put back on
    // the new side. A square picture in 200 by 100 is drawn 100 wide, starting 50 in.
    if (std::fabs(r.w / r.h) > aspect) {
        float w = std::fabs(r.h) * aspect * (r.w < 0 ? -1.f : 1.f);
        return {r.x + (r.w - w) / 2, r.y, w, r.h};
    }
    float h = std::fabs(r.w) / aspect * (r.h < 0 ? -1.f : 1.f);
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

Rect Image::coverRect(Rect r, Vec2 ps) {
    if (ps.x <= 0 || ps.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    // The larger ratio covers both sides: a square picture over 200 by 100 becomes 200 by 200 and
    // reaches 50 past the bottom and the top.
    const float scale = std::max(r.w / ps.x, r.h / ps.y);
    const float w = ps.x * scale, h = ps.y * scale;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

void Image::paint(const UiPaintContext& ctx) {
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect r = drawnRect();
    if (coverAspect && !picture.empty()) {
        Rect whole = coverRect(r, ArtCatalog::shared().pixelSize(picture));
        Mesh m;
        // The quad is `r` itself with coordinates taken from the larger `whole`, so the overflow
        // is cut without any clipping. An unusable picture size makes `whole` equal `r`, which
        // shows the picture stretched.
        addRect(m, whole, r, c);
        ctx.paintMesh(picture, std::move(m), {whole.w, whole.h});
        return;
    }
    if (sliceBorder > 0 && !picture.empty()) {
        // Narrowed before slicing, so the end corners move with the fill; an amount of 0 leaves no
        // width and slicedMesh() returns an empty mesh.
        r = slicedFillRect(r, fillMethod, fillAmount, fillOrigin);
        Vec2 ps = ArtCatalog::shared().pixelSize(picture);
        ctx.paintMesh(picture, slicedMesh(r, c, sliceBorder, ps), ps);
        return;
    }
    ctx.paintMesh(picture, fillMesh(r, c, fillMethod, fillAmount, fillOrigin, fillClockwise), {r.w, r.h});
}

void Image::setNativeSize() {
    // Does nothing on an object without a RectTransform.
    if (auto* rt = object().getComponent<RectTransform>())
        rt->setSize(ArtCatalog::shared().pixelSize(picture));
}

}  // namespace eng
