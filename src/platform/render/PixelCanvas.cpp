/*
 * Draws filled rectangles, picture copies and turned pictures into a 32-bit surface, one run of
 * pixels in a row at a time. The drawing calls put the tint into the surface's channel order and
 * cut the target to clip_, which never reaches past the surface; the row functions rely on that
 * and check no bounds. A row goes to the widest kernel available, then to narrower ones, then to
 * plain code for the last pixels, all with the same rounding. copy() keeps its sample tables and
 * scratch row in members, so one canvas serves one thread at a time.
 */
#include "platform/render/PixelCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Platform.h"
#include "platform/render/PixelImage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define REDAZEV_AVX2 1
#endif

namespace eng {

namespace {
// Alpha is the top byte in both channel orders. This serves as the mask that picks it out and as
// the value a fully opaque pixel's masked alpha must equal.
constexpr uint32_t kAlpha = 0xFF000000u;

// x * y / 255, rounded, for 0 <= x, y <= 255.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    // Adding t >> 8 turns the division by 256 into one by 255. For 200 * 100, t is 20128, t >> 8
    // is 78, and 20206 >> 8 gives 78, the rounded value of 78.43.
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t tintPixel(uint32_t p, PixelTint t) {
    return mul255(p >> 24, t.a) << 24 | mul255((p >> 16) & 255, t.r) << 16 |
           mul255((p >> 8) & 255, t.g) << 8 | mul255(p & 255, t.b);
}

// Source over, straight alpha: each colour s * a + d * (1 - a); the alpha a + d * (1 - a).
inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, ia = 255 - a;
    // These two exits only save work: the formula below gives the same s for alpha 255 and the
    // same d for alpha 0.
    if (a == 255) return s;
    if (a == 0) return d;
    auto ch = [&](int shift) {
        uint32_t t = ((s >> shift) & 255) * a + ((d >> shift) & 255) * ia + 128;
        return ((t + (t >> 8)) >> 8) << shift;
    };
    // The source alpha counts as 255 here, not as its own value, which makes this a + d * (1 - a).
    // Over an opaque pixel the sum is 255 * 255 whatever a is, so the surface stays opaque.
    uint32_t t = 255 * a + (d >> 24) * ia + 128;
    return ((t + (t >> 8)) >> 8) << 24 | ch(16) | ch(8) | ch(0);
}

#if defined(__SSE2__)
// (t + 128 + ((t + 128) >> 8)) >> 8 on 16-bit lanes: t / 255 rounded, for t <= 255 * 255.
inline __m128i div255(__m128i t) {
    // The largest input, 65025, becomes 65153 and then 65407 after the second addition, so an
    // unsigned 16-bit lane never overflows. The shifts must be logical, since such values have the
    // top bit set.
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i tint4(__m128i s, __m128i tint16) {
    // Interleaving with zero widens each byte to 16 bits, room enough for 255 * 255. The low and
    // high halves hold two pixels each, and packing them in the same order restores the four.
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
    __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
    return _mm_packus_epi16(lo, hi);
}

// Two pixels widened to 16-bit lanes: source over.
inline __m128i blend2(__m128i s, __m128i d) {
    // Copies lane 3, the alpha, over all four lanes of each pixel. It has to be read before the OR
    // below replaces that lane with 255.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));  // the alpha lane counts as 255
    // The two weights add up to 255, so the sum of both products stays within 65025, the limit
    // div255 needs.
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

inline __m128i blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

#if defined(REDAZEV_AVX2)
// The same kernels eight pixels at a time, for processors that have AVX2 (checked once at start).
// Each returns how many pixels it did; the caller finishes the row.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// Only functions marked with this are built with AVX2 instructions, so the rest still runs on
// processors without them. Calls to the row kernels must stay behind kHasAvx2.
#define AVX2_KERNEL __attribute__((target("avx2")))
AVX2_KERNEL inline __m256i div255x8(__m256i t) {
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

AVX2_KERNEL inline __m256i tint8(__m256i s, __m256i tint16) {
    // The 256-bit unpack and pack instructions each work inside 128-bit halves, so the pixels are
    // out of order between the two steps but come back in their places after the pack.
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), tint16));
    __m256i hi = div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), tint16));
    return _mm256_packus_epi16(lo, hi);
}

AVX2_KERNEL inline __m256i blendWide(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    s = _mm256_or_si256(s, _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
    return div255x8(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)));
}

AVX2_KERNEL inline __m256i blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = blendWide(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    __m256i hi = blendWide(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    return _mm256_packus_epi16(lo, hi);
}

AVX2_KERNEL int tintRow8(uint32_t* d, const uint32_t* s, int n, PixelTint t) {
    // The set call names the highest lane first, so a, r, g, b lines up with a pixel's bytes from
    // the top down.
    const __m256i t16 =
        _mm256_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), tint8(v, t16));
    }
    return i;
}

AVX2_KERNEL int blendRow8(uint32_t* d, const uint32_t* s, int n, PixelTint t) {
    const bool plain = t.plain();
    const __m256i t16 =
        _mm256_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(kAlpha));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (!plain) v = tint8(v, t16);
        const __m256i a = _mm256_and_si256(v, amask);
        // A mask of -1 means all 32 bytes matched, that is, all eight alphas are zero. The target
        // is then neither read nor written, yet the eight pixels still count as done in i. The
        // test comes after the tint, which can itself bring alpha to zero.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;  // nothing shows
        __m256i* out = reinterpret_cast<__m256i*>(d + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1)
            _mm256_storeu_si256(out, v);  // covers what is under it
        else
            _mm256_storeu_si256(out, blend8(v, _mm256_loadu_si256(out)));
    }
    return i;
}

AVX2_KERNEL int blendColourRow8(uint32_t* d, int n, uint32_t c) {
    const uint32_t a = c >> 24, ia = 255 - a;
    // Products reach 65025, which does not fit a signed short; the cast keeps the 16 bits, and the
    // later additions and logical shifts treat them as unsigned. The alpha term is 255 * a for the
    // same reason as in blendPixel.
    const short pr = static_cast<short>(((c >> 16) & 255) * a), pg = static_cast<short>(((c >> 8) & 255) * a);
    const short pb = static_cast<short>((c & 255) * a), pa = static_cast<short>(255 * a);
    const __m256i pre = _mm256_set_epi16(pa, pr, pg, pb, pa, pr, pg, pb, pa, pr, pg, pb, pa, pr, pg, pb);
    const __m256i ia16 = _mm256_set1_epi16(static_cast<short>(ia));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(d + i);
        __m256i v = _mm256_loadu_si256(p);
        __m256i lo = div255x8(_mm256_add_epi16(pre, _mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), ia16)));
        __m256i hi = div255x8(_mm256_add_epi16(pre, _mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), ia16)));
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

AVX2_KERNEL int fillRow8(uint32_t* d, int n, uint32_t c) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(c));
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
    return i;
}
#undef AVX2_KERNEL
#endif

void tintRow(uint32_t* d, const uint32_t* s, int n, PixelTint t) {
    // i carries the progress from one loop to the next. With AVX2 and n = 15, the first kernel
    // does 8 pixels, the SSE2 loop 4 and the plain loop the last 3; a row of length 0 passes
    // through all of them untouched.
    int i = 0;
#if defined(REDAZEV_AVX2)
    if (kHasAvx2) i = tintRow8(d, s, n, t);
#endif
#if defined(__SSE2__)
    const __m128i t16 = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), tint4(v, t16));
    }
#endif
    for (; i < n; ++i) d[i] = tintPixel(s[i], t);
}

void blendRow(uint32_t* d, const uint32_t* s, int n, PixelTint t) {
    const bool plain = t.plain();
    int i = 0;
#if defined(REDAZEV_AVX2)
    if (kHasAvx2) i = blendRow8(d, s, n, t);
#endif
#if defined(__SSE2__)
    const __m128i t16 = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m128i amask = _mm_set1_epi32(static_cast<int>(kAlpha));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (!plain) v = tint4(v, t16);
        const __m128i a = _mm_and_si128(v, amask);
        // The same two shortcuts as in the wide kernel, now for groups of four: 0xFFFF is the full
        // mask of 16 bytes.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // nothing shows
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, amask)) == 0xFFFF)
            _mm_storeu_si128(out, v);  // covers what is under it
        else
            _mm_storeu_si128(out, blend4(v, _mm_loadu_si128(out)));
    }
#endif
    for (; i < n; ++i) d[i] = blendPixel(plain ? s[i] : tintPixel(s[i], t), d[i]);
}

void copyRow(uint32_t* d, const uint32_t* s, int n, PixelTint t, bool blend) {
    // Without blending the tint still multiplies alpha as well as colour, and the result replaces
    // the target. The plain case is a memcpy, so source and target must not overlap.
    if (blend)
        blendRow(d, s, n, t);
    else if (t.plain())
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
    else
        tintRow(d, s, n, t);
}

// One colour over a row: premultiplied once, one multiply a channel per pixel.
void blendColourRow(uint32_t* d, int n, uint32_t c) {
    // ia is what remains of the target, and c * a is the same for the whole row, so only the
    // target's part is worked out per pixel.
    const uint32_t a = c >> 24, ia = 255 - a;
    int i = 0;
#if defined(REDAZEV_AVX2)
    if (kHasAvx2) i = blendColourRow8(d, n, c);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const int pr = static_cast<int>(((c >> 16) & 255) * a), pg = static_cast<int>(((c >> 8) & 255) * a);
    const int pb = static_cast<int>((c & 255) * a), pa = static_cast<int>(255 * a);
    const __m128i pre = _mm_set_epi16(pa, pr, pg, pb, pa, pr, pg, pb);
    const __m128i ia16 = _mm_set1_epi16(static_cast<short>(ia));
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + i);
        __m128i v = _mm_loadu_si128(p);
        __m128i lo = div255(_mm_add_epi16(pre, _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), ia16)));
        __m128i hi = div255(_mm_add_epi16(pre, _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), ia16)));
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) d[i] = blendPixel(c, d[i]);
}

void fillRow(uint32_t* d, int n, uint32_t c) {
    int i = 0;
#if defined(REDAZEV_AVX2)
    if (kHasAvx2) i = fillRow8(d, n, c);
#endif
    // Finishes the row after the wide kernel, or does all of it when i is still 0.
    std::fill(d + i, d + n, c);
}

inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t w) {  // w in 0..256 towards q
    auto ch = [&](int shift) {
        uint32_t a = (p >> shift) & 255, b = (q >> shift) & 255;
        // Weights add up to 256, so a shift is enough and w = 256 gives exactly q. From 100 to 200
        // with w = 64: (19200 + 12800 + 128) >> 8 = 125.
        return ((a * (256 - w) + b * w + 128) >> 8) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Where each of `n` drawn pixels, from `first` on, samples a source run of `srcN` pixels stretched to
// `dstN`: pixel centres map to pixel centres, edges clamp. `at` is the first source pixel, `w` the
// weight (0..256) of the next one.
void samples(int srcN, int dstN, int first, int n, bool flip, std::vector<int>& at, std::vector<int>& w) {
    at.resize(static_cast<size_t>(n));
    w.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int k = first + i;
        // Mirrors within the full drawn length, not the visible part, so a clipped mirrored
        // picture still shows the right end.
        if (flip) k = dstN - 1 - k;
        // Stretching 2 pixels to 4 gives f = -0.25, 0.25, 0.75, 1.25. After clamping, `at` is 0,
        // 0, 0, 1 and `w` is 0, 64, 192, 0.
        const double f = (k + 0.5) * srcN / dstN - 0.5;
        // A cast alone would round -0.25 up to 0 and leave a negative weight; -1 marks the
        // position as before the first pixel, for the clamp below.
        int x0 = static_cast<int>(f < 0 ? -1 : f);
        int weight = static_cast<int>((f - x0) * 256 + 0.5);
        if (x0 < 0) x0 = 0, weight = 0;
        // The last pixel has no next one, so its weight is cleared and position and weight never
        // lead past the source run.
        if (x0 >= srcN - 1) x0 = srcN - 1, weight = 0;
        at[static_cast<size_t>(i)] = x0;
        w[static_cast<size_t>(i)] = weight;
    }
}
}  // namespace

// The target must not be null, as its format is read at once. clip_ starts as the whole surface
// because each drawing call cuts against it.
PixelCanvas::PixelCanvas(SDL_Surface* target) : target_(target), swapped_(target->format->Rmask == 0x000000FFu) {
    setClip(nullptr);
}

bool PixelCanvas::suits(const SDL_Surface* s) {
    // Green sits in the same byte in both accepted layouts, so it is tested once; red and blue may
    // trade places. The alpha mask is not looked at, which lets surfaces without alpha through.
    if (!s || !s->pixels || s->format->BytesPerPixel != 4 || s->format->Gmask != 0x0000FF00u) return false;
    return (s->format->Rmask == 0x00FF0000u && s->format->Bmask == 0x000000FFu) ||
           (s->format->Rmask == 0x000000FFu && s->format->Bmask == 0x00FF0000u);
}

uint32_t picturePixelFormat() {
    // The browser's canvas takes its bytes red first, and so does its framebuffer.
    return kBrowser ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

PixelTint PixelCanvas::oriented(PixelTint c) const {
    // Swapping twice gives the first order back, so a colour must pass through here exactly once
    // before it is drawn.
    if (swapped_) std::swap(c.r, c.b);
    return c;
}

uint32_t* PixelCanvas::row(int y) const {
    // The pitch is in bytes and may include padding after the pixels, so the step is made on a
    // byte pointer before the cast.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
}

void PixelCanvas::setClip(const PixelRect* clip) {
    clip_ = {0, 0, target_->w, target_->h};
    if (!clip) return;
    int x0 = std::max(0, clip->x), y0 = std::max(0, clip->y);
    int x1 = std::min(target_->w, clip->x + clip->w), y1 = std::min(target_->h, clip->y + clip->h);
    // A clip that misses the surface ends with zero width or height, which makes cut() refuse
    // everything. On a 100-wide surface, x = -10 with w = 30 becomes x = 0 with w = 20.
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool PixelCanvas::cut(PixelRect& r) const {
    int x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
    int x1 = std::min(r.x + r.w, clip_.x + clip_.w), y1 = std::min(r.y + r.h, clip_.y + clip_.h);
    // Also refuses rectangles that came in with no or negative size. r is changed only when
    // something is left to draw.
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void PixelCanvas::fill(PixelRect dst, PixelTint c, bool blend) {
    fillOriented(dst, oriented(c), blend);
}

void PixelCanvas::fillOriented(PixelRect dst, PixelTint c, bool blend) {
    // A blended fill with alpha 0 would change nothing. Without blending it is still carried out,
    // and writes the transparent colour.
    if (!cut(dst) || (blend && c.a == 0)) return;
    const uint32_t colour = uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    for (int y = dst.y; y < dst.y + dst.h; ++y) {
        uint32_t* d = row(y) + dst.x;
        if (blend && c.a != 255)
            blendColourRow(d, dst.w, colour);
        else
            fillRow(d, dst.w, colour);
    }
}

namespace {
// Narrows [from, to) to the columns where v + step * (x - x0) can lie in [0, 1), with a column to
// spare on each side.
void insideColumns(float v, float step, int x0, int& from, int& to) {
    if (step == 0) {
        if (v < 0 || v >= 1) to = from;
        return;
    }
    // a and b are the columns where the value reaches 0 and 1. With v = -0.5, step = 0.25 and x0 =
    // 10 they are 12 and 16, so a range of 10 to 30 narrows to 11 to 18, spare columns included.
    const float a = static_cast<float>(x0) - v / step, b = static_cast<float>(x0) + (1 - v) / step;
    const float lo = std::min(a, b), hi = std::max(a, b);
    // Written as a negation so that a NaN here also empties the range.
    if (!(lo <= hi) || lo > static_cast<float>(to) || hi < static_cast<float>(from)) {
        to = from;
        return;
    }
    // A tiny step can put lo and hi far beyond what an int holds, so both are limited to the old
    // range before the cast.
    from = std::max(from, static_cast<int>(std::floor(std::max(lo, static_cast<float>(from)))) - 1);
    to = std::min(to, static_cast<int>(std::ceil(std::min(hi, static_cast<float>(to)))) + 2);
}
}  // namespace

void PixelCanvas::copyParallelogram(const PixelImage& image, const PixelParallelogram& p, PixelTint tint) {
    tint = oriented(tint);
    const float det = p.acrossX * p.upY - p.acrossY * p.upX;
    // With a determinant near zero the edges are parallel or have no length: there is no area to
    // draw, and the divisions below would blow up.
    if (!image.hasPixels() || std::fabs(det) < 1e-6f) return;
    const float xs[4] = {p.x, p.x + p.acrossX, p.x + p.upX, p.x + p.acrossX + p.upX};
    const float ys[4] = {p.y, p.y + p.acrossY, p.y + p.upY, p.y + p.acrossY + p.upY};
    const int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
    const int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
    const int x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
    const int y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
    PixelRect box{x0, y0, x1 - x0, y1 - y0};
    if (!cut(box)) return;
    // Surface point to parallelogram coordinates (0..1 along each edge), stepped pixel by pixel.
    const float sx = p.upY / det, sy = -p.upX / det, tx = -p.acrossY / det, ty = p.acrossX / det;
    const int w = image.width(), h = image.height();
    const bool plain = tint.plain();
    for (int y = box.y; y < box.y + box.h; ++y) {
        uint32_t* d = row(y);
        const float qx = static_cast<float>(box.x) + 0.5f - p.x, qy = static_cast<float>(y) + 0.5f - p.y;
        float s = sx * qx + sy * qy, t = tx * qx + ty * qy;
        // A turned limb covers a thin slanted band of its box: only the columns where both
        // coordinates can be inside are visited (a pixel wider each side; the test below decides).
        int from = box.x, to = box.x + box.w;
        insideColumns(s, sx, box.x, from, to);
        insideColumns(t, tx, box.x, from, to);
        if (from >= to) continue;
        // s and t were taken at the box's left column, so they must be moved on to the first
        // column visited.
        s += sx * static_cast<float>(from - box.x);
        t += tx * static_cast<float>(from - box.x);
        for (int x = from; x < to; ++x, s += sx, t += tx) {
            // The far edges are left out, so a pixel centre exactly on s = 1 or t = 1 is not
            // drawn.
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            const float u = p.u + p.acrossU * s + p.upU * t, v = p.v + p.acrossV * s + p.upV * t;
            // A fraction of 1 would give column w, one past the end; the clamp also holds any
            // picture coordinates outside 0 to 1 to the border pixels.
            const int px = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
            const int py = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
            const uint32_t texel = image.row(py)[px];
            d[x] = blendPixel(plain ? texel : tintPixel(texel, tint), d[x]);
        }
    }
}

bool PixelCanvas::covers(const PixelImage& image, PixelRect src, PixelRect dst, bool flipX, bool flipY,
                         PixelTint tint) const {
    // Answers false in each case it does not work out, such as stretching or a horizontal mirror,
    // since a wrong yes would leave old pixels showing. The tint's colour does not matter, only
    // its alpha.
    if (!image.hasPixels() || tint.a != 255 || src.w != dst.w || src.h != dst.h || flipX) return false;
    if (clip_.x != 0 || clip_.y != 0 || clip_.w != target_->w || clip_.h != target_->h) return false;
    if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < target_->w || dst.y + dst.h < target_->h) return false;
    if (image.opaque()) return true;
    for (int y = 0; y < target_->h; ++y) {
        const int sy = src.y + (flipY ? dst.h - 1 - (y - dst.y) : y - dst.y);
        const int x0 = src.x - dst.x;  // the source column drawn at the surface's left edge
        // The row's opaque run must span what the surface shows of it. With dst.x = -5, src.x = 0
        // and a surface 100 wide, it has to begin by column 5 and end at 105 or later.
        if (image.solidBegin(sy) > x0 || image.solidEnd(sy) < x0 + target_->w) return false;
    }
    return true;
}

namespace {
// The part of `r` inside a w x h image.
PixelRect within(PixelRect r, int w, int h) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    // No overlap gives a size of zero, never a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void PixelCanvas::copy(const PixelImage& image, PixelRect src, PixelRect dst, bool flipX, bool flipY,
                       PixelTint tint, bool blend, bool smooth) {
    // Only the image's own pixels are read: a stand-in a pixel or two smaller than the size asked
    // for (or an odd source rectangle) must never reach past its rows.
    src = within(src, image.width(), image.height());
    if (!image.hasPixels() || src.w <= 0 || src.h <= 0) return;
    tint = oriented(tint);
    if (image.uniform()) {  // one colour throughout: a plain fill, however it is stretched
        // The tint is already oriented, so this goes to fillOriented; fill() would swap red and
        // blue a second time.
        const uint32_t p = tintPixel(image.colour(), tint);  // already in the surface's byte order
        fillOriented(dst,
             {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
              static_cast<uint8_t>(p >> 24)},
             blend);
        return;
    }
    // Mirroring and sampling are measured from the full drawing, so it is kept before cut()
    // shrinks dst.
    const PixelRect whole = dst;
    if (!cut(dst)) return;
    // If no pixel can end up translucent, blending would give the same picture, only slower.
    blend = blend && !(image.opaque() && tint.a == 255);
    const int ox = dst.x - whole.x, oy = dst.y - whole.y;  // the visible part's offset in the drawing
    if (src.w == whole.w && src.h == whole.h && !flipX) {
        for (int y = 0; y < dst.h; ++y) {
            // With whole.h = 10 and the top 3 rows clipped away, the first visible row reads
            // source row 3, or row 6 when mirrored.
            const int sy = src.y + (flipY ? whole.h - 1 - (oy + y) : oy + y);
            int x0 = ox, x1 = ox + dst.w;
            if (blend) {  // only the part of the row that shows anything
                // The run limits are image columns; taking off src.x turns them into columns of
                // the drawing, like x0 and x1.
                x0 = std::max(x0, image.rowBegin(sy) - src.x);
                x1 = std::min(x1, image.rowEnd(sy) - src.x);
                if (x1 <= x0) continue;
            }
            // d and s both stand at the drawing's column 0, so one index serves both, and only x0
            // to x1 is touched.
            uint32_t* d = row(dst.y + y) + whole.x;
            const uint32_t* s = image.row(sy) + src.x;
            // The row's opaque run needs no blending: three parts, the middle one a plain copy.
            int s0 = std::clamp(image.solidBegin(sy) - src.x, x0, x1),
                s1 = std::clamp(image.solidEnd(sy) - src.x, s0, x1);
            // A translucent tint makes the opaque run translucent too, and without blending there
            // is nothing to split. The first part then takes the whole row and the other two have
            // length 0.
            if (!blend || tint.a != 255) s0 = s1 = x1;
            copyRow(d + x0, s + x0, s0 - x0, tint, blend);
            copyRow(d + s0, s + s0, s1 - s0, tint, false);
            copyRow(d + s1, s + s1, x1 - s1, tint, blend);
        }
        return;
    }
    // Needs equal heights, as each drawn row reads exactly one source row. flipX can be ignored,
    // because one column mirrored is itself.
    if (src.w == 1 && src.h == whole.h) {  // one column stretched across: each row is one colour
        for (int y = 0; y < dst.h; ++y) {
            const int sy = src.y + (flipY ? whole.h - 1 - (oy + y) : oy + y);
            const uint32_t p = tintPixel(image.row(sy)[src.x], tint);
            fillOriented({dst.x, dst.y + y, dst.w, 1},
                         {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                          static_cast<uint8_t>(p >> 24)},
                         blend);
        }
        return;
    }
    // Stretched or mirrored: each drawn row is sampled into a scratch row first.
    samples(src.w, whole.w, ox, dst.w, flipX, xs_, xw_);
    samples(src.h, whole.h, oy, dst.h, flipY, ys_, yw_);
    scratch_.resize(static_cast<size_t>(dst.w));
    if (!smooth) {
        copyNearest(image, src, dst, tint, blend);
        return;
    }
    for (int y = 0; y < dst.h; ++y) {
        const int sy = src.y + ys_[static_cast<size_t>(y)];
        const uint32_t* r0 = image.row(sy);
        // The neighbour is limited to the src part, not the image, so pixels beside that part
        // never bleed into its edge.
        const uint32_t* r1 = image.row(std::min(sy + 1, src.y + src.h - 1));
        const uint32_t wy = static_cast<uint32_t>(yw_[static_cast<size_t>(y)]);
        for (int x = 0; x < dst.w; ++x) {
            const int sx = src.x + xs_[static_cast<size_t>(x)];
            const int sx1 = std::min(sx + 1, src.x + src.w - 1);
            const uint32_t wx = static_cast<uint32_t>(xw_[static_cast<size_t>(x)]);
            // Mixes across in both rows first, then down between the two results; a zero weight
            // skips the mixing, as it would return its first pixel unchanged.
            const uint32_t top = wx ? lerpPixel(r0[sx], r0[sx1], wx) : r0[sx];
            const uint32_t bottom = wx ? lerpPixel(r1[sx], r1[sx1], wx) : r1[sx];
            scratch_[static_cast<size_t>(x)] = wy ? lerpPixel(top, bottom, wy) : top;
        }
        // Tint and blending are applied after the sampling, so they work just as in an unstretched
        // copy.
        copyRow(row(dst.y + y) + dst.x, scratch_.data(), dst.w, tint, blend);
    }
}

// The nearest source pixel of each drawn one, from the sample tables copy() has just filled.
void PixelCanvas::copyNearest(const PixelImage& image, PixelRect src, PixelRect dst, PixelTint tint, bool blend) {
    for (size_t x = 0; x < static_cast<size_t>(dst.w); ++x)
        xs_[x] = std::min(xs_[x] + (xw_[x] >= 128 ? 1 : 0), src.w - 1) + src.x;
    for (int y = 0; y < dst.h; ++y) {
        const size_t k = static_cast<size_t>(y);
        const uint32_t* r = image.row(src.y + std::min(ys_[k] + (yw_[k] >= 128 ? 1 : 0), src.h - 1));
        for (size_t x = 0; x < static_cast<size_t>(dst.w); ++x) scratch_[x] = r[xs_[x]];
        copyRow(row(dst.y + y) + dst.x, scratch_.data(), dst.w, tint, blend);
    }
}

}  // namespace eng
