#include "platform/render/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/PictureLibrary.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/TextRenderer.h"

namespace eng {

namespace {
Uint8 channel(float v) {
    // The clamp keeps the product within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<Uint8>(std::lround(clamp01(v) * 255));
}
SDL_Color sdlColor(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, PictureLibrary& pictures, TextRenderer& texts,
                       SDL_Surface* direct)
    : renderer_(renderer), pictures_(pictures), texts_(texts) {
    // The renderer outlives this painter, so a clip or blend mode set earlier must not leak into
    // its drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (PixelCanvas::suits(direct)) direct_.emplace(direct);
}

SdlPainter::~SdlPainter() {
    // If nothing was drawn since clear(), the postponed clear is still due, or the surface would
    // keep its old content.
    if (direct_) clearNow();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::limitTo(Rect r) {
    limit_ = PixelRect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                       static_cast<int>(std::ceil(r.x + r.w) - std::floor(r.x)),
                       static_cast<int>(std::ceil(r.y + r.h) - std::floor(r.y))};
    pushClip({static_cast<float>(limit_->x), static_cast<float>(limit_->y), static_cast<float>(limit_->w),
              static_cast<float>(limit_->h)});
}

void SdlPainter::clearNow() {
    if (!pendingClear_) return;
    // A clear ignores the clip, as the renderer's does, but not the frame's limit.
    direct_->setClip(limit_ ? &*limit_ : nullptr);
    direct_->fill({0, 0, 1 << 20, 1 << 20}, *pendingClear_, false);
    pendingClear_.reset();
    applyClip();
}

void SdlPainter::settle() {
    // Queued geometry and a pending clear never exist together: clear() settles before it
    // postpones, and the geometry paths call clearNow() before they queue.
    if (!queued_) return;
    SDL_RenderFlush(renderer_);
    queued_ = false;
}

void SdlPainter::clear(Color bg) {
    if (prepareOnly_) return;
    SDL_Color c = sdlColor(bg);
    if (direct_) {
        // Carried out before the next drawing, unless that drawing covers the whole window (the sky).
        settle();
        pendingClear_ = PixelTint{c.r, c.g, c.b, 255};
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

// An axis-aligned quad (bottom left, bottom right, top right, top left) in one colour: its screen
// rectangle, the picture's part it shows and how that part is mirrored.
struct QuadCopy {
    SDL_FRect dst;
    // Fractions of the picture, u across and w down, the smaller one first; the direction is kept
    // only in flip.
    float u0, u1, w0, w1;
    int flip;
};

namespace {
// Two triangles sharing the diagonal from corner 0 to corner 2, the one index order taken for a
// quad.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

// The quad `v` makes with `idx`, if it is one; false for anything else.
bool asQuad(const DrawVertex* v, const int* idx, QuadCopy& q) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    for (int i = 0; i < 6; ++i)
        if (idx[i] != kQuad[i]) return false;
    if (!same(v[0].position.y, v[1].position.y) || !same(v[1].position.x, v[2].position.x) ||
        !same(v[2].position.y, v[3].position.y) || !same(v[3].position.x, v[0].position.x))
        return false;
    if (!same(v[0].uv.x, v[3].uv.x) || !same(v[1].uv.x, v[2].uv.x) || !same(v[0].uv.y, v[1].uv.y) ||
        !same(v[2].uv.y, v[3].uv.y))
        return false;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    float x0 = std::min(v[0].position.x, v[1].position.x), x1 = std::max(v[0].position.x, v[1].position.x);
    float y0 = std::min(v[0].position.y, v[3].position.y), y1 = std::max(v[0].position.y, v[3].position.y);
    // Edges snapped to whole pixels, so pieces that meet on screen share their edge pixel: no seam
    // between tiles where the renderer would cut position and size separately.
    float sx0 = std::round(x0), sx1 = std::round(x1), sy0 = std::round(y0), sy1 = std::round(y1);
    q.dst = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    q.u0 = std::min(v[0].uv.x, v[1].uv.x), q.u1 = std::max(v[0].uv.x, v[1].uv.x);
    q.w0 = std::min(v[0].uv.y, v[3].uv.y), q.w1 = std::max(v[0].uv.y, v[3].uv.y);
    q.flip = SDL_FLIP_NONE;
    if ((v[1].position.x > v[0].position.x) != (v[1].uv.x > v[0].uv.x)) q.flip |= SDL_FLIP_HORIZONTAL;
    if ((v[0].position.y > v[3].position.y) != (v[0].uv.y > v[3].uv.y)) q.flip |= SDL_FLIP_VERTICAL;
    return true;
}
bool wholePicture(const QuadCopy& q) {
    return q.u0 < 0.001f && q.w0 < 0.001f && q.u1 > 0.999f && q.w1 > 0.999f;
}
// The size to make a whole picture at: the size it is drawn at, unless the caller asks for another of
// the same shape (the size a window's opening animation is taking it to).
Vec2 wholeSize(const QuadCopy& q, Vec2 asked) {
    const Vec2 drawn{q.dst.w, q.dst.h};
    if (asked.x < 1 || asked.y < 1 || drawn.x < 1 || drawn.y < 1) return drawn;
    if (std::fabs(asked.x - drawn.x) <= 2 && std::fabs(asked.y - drawn.y) <= 2) return drawn;
    const float shape = (asked.x / asked.y) / (drawn.x / drawn.y);
    return shape > 0.98f && shape < 1.02f ? asked : drawn;
}
}  // namespace

bool SdlPainter::copyQuad(PixelImage* image, const DrawVertex* v, const int* idx, Color color) {
    QuadCopy q;
    // Nothing has been drawn when this fails, so text() can fall back to geometry.
    if (!asQuad(v, idx, q)) return false;
    copy(image, q.dst, q.u0, q.u1, q.w0, q.w1, q.flip, color);
    return true;
}

void SdlPainter::copy(PixelImage* image, const SDL_FRect& dst, float u0, float u1, float w0, float w1,
                      int flip, Color color) {
    SDL_Color c = sdlColor(color);
    // The quad's corners were snapped to whole pixels, so the rectangle is exact.
    const PixelRect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
    if (prepareOnly_ && !direct_) return;
    SDL_Texture* tex = image && !direct_ ? image->texture() : nullptr;
    if (!image || (!direct_ && !tex)) {
        if (prepareOnly_) return;
        if (direct_) {
            settle();
            clearNow();
            direct_->fill(to, {c.r, c.g, c.b, c.a}, true);
            return;
        }
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    const int tw = image->width(), th = image->height();
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(w0 * th)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                 std::max(1, static_cast<int>(std::lround((w1 - w0) * th)))};
    if (direct_) {
        settle();
        PixelImage* drawn = image;
        PixelRect from{src.x, src.y, src.w, src.h}, at = to;
        bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL, smooth = true;
        const bool whole = from.x == 0 && from.y == 0 && from.w == tw && from.h == th;
        if (whole && !flipX && !flipY && std::abs(at.w - tw) <= 2 && std::abs(at.h - th) <= 2) {
            // A picture made a pixel or two off the drawn size is drawn at its own size, centred.
            at = {at.x + (at.w - tw) / 2, at.y + (at.h - th) / 2, tw, th};
        } else if ((from.w != at.w || from.h != at.h || flipX || flipY) && !image->uniform()) {
            // A stretched or mirrored piece drawn at this size before is copied as it was made then;
            // one not seen before may be a moment of an animation, drawn quickly, nearest pixel.
            if (PixelImage* made = pictures_.piece(*image, from, at.w, at.h, flipX, flipY)) {
                drawn = made;
                from = {0, 0, made->width(), made->height()};  // a fill or a column may stand for the piece
                flipX = flipY = false;
            } else {
                smooth = false;
            }
        }
        if (prepareOnly_) return;
        if (pendingClear_ && direct_->covers(*drawn, from, at, flipX, flipY, {c.r, c.g, c.b, c.a}))
            pendingClear_.reset();
        clearNow();
        direct_->copy(*drawn, from, at, flipX, flipY, {c.r, c.g, c.b, c.a}, true, smooth);
        return;
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // An opaque picture drawn at full strength covers what is under it: no blending needed.
    SDL_SetTextureBlendMode(tex, image->opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool SdlPainter::copyQuads(const Picture& picture, const std::vector<DrawVertex>& vertices,
                           const std::vector<int>& indices, Vec2 drawnPixels) {
    const size_t n = vertices.size() / 4;
    // Each quad has to bring its own four vertices and six indices; shared corners rule this path
    // out.
    if (vertices.size() % 4 != 0 || indices.size() != n * 6) return false;
    quads_.resize(n);
    // All quads are checked before the first is drawn, since a false result sends the whole mesh
    // down another path and a partial drawing would show twice.
    for (size_t k = 0; k < n; ++k) {
        int local[6];
        for (int i = 0; i < 6; ++i)
            local[i] = indices[6 * k + static_cast<size_t>(i)] - static_cast<int>(4 * k);
        if (!asQuad(&vertices[4 * k], local, quads_[k])) return false;
    }
    PixelImage* image = picture.empty() ? nullptr : pictures_.image(picture, drawnPixels);
    for (size_t k = 0; k < n; ++k) {
        const QuadCopy& q = quads_[k];
        const Color c = vertices[4 * k].color;
        // A picture that could not be had shows as a magenta box with the vertex alpha kept.
        copy(image, q.dst, q.u0, q.u1, q.w0, q.w1, q.flip,
             !picture.empty() && !image ? Color{1, 0, 1, c.a} : c);
    }
    return true;
}

bool SdlPainter::copyParallelograms(const Picture& picture, const std::vector<DrawVertex>& vertices,
                                    const std::vector<int>& indices, Vec2 drawnPixels) {
    const size_t n = vertices.size() / 4;
    if (picture.empty() || vertices.size() % 4 != 0 || indices.size() != n * 6) return false;
    auto near = [](Vec2 a, Vec2 b, float by) {
        return std::fabs(a.x - b.x) < by && std::fabs(a.y - b.y) < by;
    };
    for (size_t k = 0; k < n; ++k) {
        for (int i = 0; i < 6; ++i)
            if (indices[6 * k + static_cast<size_t>(i)] != static_cast<int>(4 * k) + kQuad[i]) return false;
        const DrawVertex* v = &vertices[4 * k];
        if (!near(v[2].position, v[1].position + v[3].position - v[0].position, 0.01f) ||
            !near(v[2].uv, v[1].uv + v[3].uv - v[0].uv, 1e-4f))
            return false;
        for (int i = 1; i < 4; ++i)
            if (!(v[i].color == v[0].color)) return false;
    }
    PixelImage* image = pictures_.image(picture, drawnPixels);
    if (!image) return false;  // the renderer's path draws the missing picture's box
    if (prepareOnly_) return true;
    settle();
    clearNow();
    for (size_t k = 0; k < n; ++k) {
        const DrawVertex* v = &vertices[4 * k];
        const Vec2 a = v[1].position - v[0].position, b = v[3].position - v[0].position;
        const Vec2 ua = v[1].uv - v[0].uv, ub = v[3].uv - v[0].uv;
        const SDL_Color c = sdlColor(v[0].color);
        direct_->copyParallelogram(*image,
                                   {v[0].position.x, v[0].position.y, a.x, a.y, b.x, b.y, v[0].uv.x,
                                    v[0].uv.y, ua.x, ua.y, ub.x, ub.y},
                                   {c.r, c.g, c.b, c.a});
    }
    return true;
}

void SdlPainter::mesh(const Picture& picture, const std::vector<DrawVertex>& vertices,
                      const std::vector<int>& indices, Vec2 drawnPixels) {
    if (vertices.empty() || indices.empty()) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    QuadCopy q;
    if (vertices.size() == 4 && indices.size() == 6 && asQuad(vertices.data(), indices.data(), q)) {
        // The whole picture on a plain rectangle: a texture of exactly that size, mirrored ahead of
        // time if need be, so the copy is a straight one.
        PixelImage* image = nullptr;
        int flip = q.flip;
        if (!picture.empty()) {
            if (wholePicture(q)) {
                int mirror = (flip & SDL_FLIP_HORIZONTAL ? PictureLibrary::kFlipX : 0) |
                             (flip & SDL_FLIP_VERTICAL ? PictureLibrary::kFlipY : 0);
                image = pictures_.image(picture, wholeSize(q, drawnPixels), mirror);
                flip = SDL_FLIP_NONE;
            } else {
                image = pictures_.image(picture, drawnPixels);
            }
        }
        bool missing = !picture.empty() && !image;
        Color color = missing ? Color{1, 0, 1, vertices[0].color.a} : vertices[0].color;
        copy(image, q.dst, q.u0, q.u1, q.w0, q.w1, flip, color);
        return;
    }
    if (direct_ && copyQuads(picture, vertices, indices, drawnPixels)) return;
    if (direct_ && copyParallelograms(picture, vertices, indices, drawnPixels)) return;
    PixelImage* image = picture.empty() ? nullptr : pictures_.image(picture, drawnPixels);
    if (prepareOnly_) return;
    SDL_Texture* tex = image ? image->texture() : nullptr;
    bool missing = !picture.empty() && !tex;
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const DrawVertex& v = vertices[i];
        Color c = missing ? Color{1, 0, 1, v.color.a} : v.color;
        scratch_[i] = {{v.position.x, v.position.y}, sdlColor(c), {v.uv.x, v.uv.y}};
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (direct_) clearNow();
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                       static_cast<int>(indices.size()));
    queued_ = true;
}

void SdlPainter::text(const TextDraw& t) {
    if (t.boxSize.x == 0 || t.boxSize.y == 0) return;
    Vec2 ax = t.topRight - t.topLeft, ay = t.bottomLeft - t.topLeft;
    float boxW = ax.length(), boxH = ay.length();
    if (boxW < 0.5f || boxH < 0.5f) return;
    float scale = boxW / std::fabs(t.boxSize.x);  // screen pixels per box unit
    // Set at the size the box settles at, drawn scaled to the box's size now.
    const float settle = t.settling > 0.01f ? t.settling : 1.f;
    int px = std::clamp(static_cast<int>(std::lround(t.fontSize * scale * settle)), 4, 400);
    int wrap = t.wrap ? std::max(1, static_cast<int>(boxW * settle)) : 0;
    auto r = texts_.render(t.text, px, t.bold, wrap, t.align.horizontal);
    if (!r.image || prepareOnly_) return;
    const float rw = static_cast<float>(r.w) / settle, rh = static_cast<float>(r.h) / settle;
    Vec2 ux = ax / boxW, uy = ay / boxH;
    float x0 = t.align.horizontal == 0 ? 0 : t.align.horizontal == 2 ? boxW - rw : (boxW - rw) * 0.5f;
    float y0 = t.align.vertical == 0 ? 0 : t.align.vertical == 2 ? boxH - rh : (boxH - rh) * 0.5f;
    Vec2 o = t.topLeft + ux * x0 + uy * y0;
    Vec2 w = ux * rw, h = uy * rh;
    std::vector<DrawVertex> v{{o, t.color, {0, 0}},
                              {o + w, t.color, {1, 0}},
                              {o + w + h, t.color, {1, 1}},
                              {o + h, t.color, {0, 1}}};
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    // Text textures run top down: reorder the corners to bottom left first for the copy path.
    const DrawVertex corners[4] = {v[3], v[2], v[1], v[0]};
    if (copyQuad(r.image, corners, quad, t.color)) return;
    SDL_Texture* tex = r.image->texture();
    if (!tex) return;
    SDL_Color c = sdlColor(t.color);
    SDL_Vertex sv[4];
    for (int i = 0; i < 4; ++i) sv[i] = {{v[i].position.x, v[i].position.y}, c, {v[i].uv.x, v[i].uv.y}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (direct_) clearNow();
    SDL_RenderGeometry(renderer_, tex, sv, 4, idx, 6);
    queued_ = true;
}

void SdlPainter::pushClip(Rect r) {
    if (!clips_.empty()) {
        const Rect& a = clips_.back();
        float x0 = std::max(a.x, r.x), y0 = std::max(a.y, r.y);
        float x1 = std::min(a.x + a.w, r.x + r.w), y1 = std::min(a.y + a.h, r.y + r.h);
        // A nested clip can only narrow the outer one: 0 to 100 with 80 to 130 leaves 80 to 100.
        // Clips that don't meet get size 0, not a negative one.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlPainter::popClip() {
    // A pop on an empty stack does nothing but reapply the unclipped state.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlPainter::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (direct_) direct_->setClip(nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // The origin rounds down and the size up, so a clip 0.3 pixels wide still keeps one pixel
    // column.
    SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
    if (sr.w <= 0 || sr.h <= 0) return;  // nothing is drawn while the clip is empty
    SDL_RenderSetClipRect(renderer_, &sr);
    if (direct_) {
        const PixelRect pr{sr.x, sr.y, sr.w, sr.h};
        direct_->setClip(&pr);
    }
}

}  // namespace eng
