/*
 * Draws coloured or textured triangles and lines of text through an SDL_Renderer, inside a stack
 * of nested clip rectangles. Textures come from the picture library and the text renderer, and
 * both kinds of drawing end in SDL_RenderGeometry. The top of clips_ is the area in force:
 * pushClip narrows it, popClip restores the one before, and applyClip hands it to SDL. An empty
 * area is not handed over, so mesh and text test for it themselves.
 */
#include "platform/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/PictureLibrary.h"
#include "platform/TextRenderer.h"

namespace eng {

namespace {
// Clamping first keeps the rounded value inside a Uint8: 0.5 becomes 128, 1.7 becomes 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); }
SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, PictureLibrary& pictures, TextRenderer& texts)
    : renderer_(renderer), pictures_(pictures), texts_(texts) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() { SDL_RenderSetClipRect(renderer_, nullptr); }

void SdlPainter::clear(Color bg) {
    SDL_Color c = sdlColor(bg);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlPainter::mesh(const Picture& picture, const std::vector<DrawVertex>& vertices,
                      const std::vector<int>& indices, Vec2 drawnPixels) {
    if (vertices.empty() || indices.empty()) return;
    // SDL still holds an earlier rectangle when the top clip is empty, so without this test the
    // mesh would show inside that one.
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    SDL_Texture* tex = picture.empty() ? nullptr : pictures_.texture(picture, drawnPixels);
    // A picture that has a name but no texture is drawn in magenta, keeping each vertex's alpha;
    // an empty picture is plain vertex colour.
    bool missing = !picture.empty() && !tex;
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const DrawVertex& v = vertices[i];
        Color c = missing ? Color{1, 0, 1, v.color.a} : v.color;
        scratch_[i] = {{v.position.x, v.position.y}, sdlColor(c), {v.uv.x, v.uv.y}};
    }
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::text(const TextDraw& t) {
    if (t.boxSize.x == 0 || t.boxSize.y == 0) return;
    Vec2 ax = t.topRight - t.topLeft, ay = t.bottomLeft - t.topLeft;
    float boxW = ax.length(), boxH = ay.length();
    // Also keeps the divisions by boxW and boxH below away from zero.
    if (boxW < 0.5f || boxH < 0.5f) return;
    float scale = boxW / std::fabs(t.boxSize.x);  // screen pixels per box unit
    // The text is rendered at its size on screen, not stretched: a box 200 units wide drawn 100
    // pixels wide gives scale 0.5, so font size 40 renders at 20 pixels.
    int px = std::clamp(static_cast<int>(std::lround(t.fontSize * scale)), 4, 400);
    int wrap = t.wrap ? std::max(1, static_cast<int>(boxW)) : 0;
    auto r = texts_.render(t.text, px, t.bold, wrap, t.align.horizontal);
    if (!r.texture) return;
    Vec2 ux = ax / boxW, uy = ay / boxH;
    // 0 aligns to the start, 2 to the end, other values centre: a text 40 wide in a box of 100
    // starts at 0, 60 or 30.
    float x0 = t.align.horizontal == 0 ? 0 : t.align.horizontal == 2 ? boxW - r.w : (boxW - r.w) * 0.5f;
    float y0 = t.align.vertical == 0 ? 0 : t.align.vertical == 2 ? boxH - r.h : (boxH - r.h) * 0.5f;
    // Offsets run along the box's own edges, so text in a rotated box turns with it.
    Vec2 o = t.topLeft + ux * x0 + uy * y0;
    Vec2 w = ux * static_cast<float>(r.w), h = uy * static_cast<float>(r.h);
    std::vector<DrawVertex> v{{o, t.color, {0, 0}}, {o + w, t.color, {1, 0}}, {o + w + h, t.color, {1, 1}},
                              {o + h, t.color, {0, 1}}};
    SDL_Color c = sdlColor(t.color);
    SDL_Vertex sv[4];
    for (int i = 0; i < 4; ++i) sv[i] = {{v[i].position.x, v[i].position.y}, c, {v[i].uv.x, v[i].uv.y}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    SDL_RenderGeometry(renderer_, r.texture, sv, 4, idx, 6);
}

void SdlPainter::pushClip(Rect r) {
    if (!clips_.empty()) {
        const Rect& a = clips_.back();
        float x0 = std::max(a.x, r.x), y0 = std::max(a.y, r.y);
        float x1 = std::min(a.x + a.w, r.x + r.w), y1 = std::min(a.y + a.h, r.y + r.h);
        // Intersecting with the parent means a child never widens the area: 0..100 with 80..130
        // leaves 80..100. Rectangles that don't meet give size 0, not a negative one.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlPainter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlPainter::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
    if (sr.w <= 0 || sr.h <= 0) return;  // nothing is drawn while the clip is empty
    SDL_RenderSetClipRect(renderer_, &sr);
}

}  // namespace eng
