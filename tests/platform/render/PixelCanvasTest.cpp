// Drawing straight into the window's surface: every copy is checked pixel by pixel against a plain
// per-pixel reference (tint, then source over, each rounded), over the edges of the surface and of a
// clip, mirrored, with transparent margins, and on both the four-pixel and the one-pixel paths.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/render/PixelCanvas.h"
#include "platform/render/PixelImage.h"

namespace {

using eng::PixelCanvas;
using eng::PixelImage;
using eng::PixelRect;
using eng::PixelTint;

// Surfaces come from SDL and have to go back through SDL_FreeSurface, not delete.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pictures use the default format with alpha. Targets are made as RGB888, where the top byte means
// nothing, so comparisons mask it off with 0xFFFFFF.
Surface makeSurface(int w, int h, uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

// Pitch is in bytes, so the row is found on a byte pointer before the cast. It works for 32-bit
// formats only and does not check bounds; the result can be written to.
uint32_t& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// In ARGB8888 the shifts are 24 for alpha, 16 red, 8 green and 0 blue.
uint32_t channel(uint32_t p, int shift) {
    return (p >> shift) & 255;
}
// Multiplies two values from 0 to 255 as if they were fractions, rounding to nearest: 200 by 170
// gives 133, and 255 leaves a value unchanged.
uint32_t scaled(uint32_t v, uint32_t by) {
    return static_cast<uint32_t>(std::lround(v * by / 255.0));
}

// The slow but plain answer the canvas has to match bit for bit. Colours are not premultiplied:
// the tint scales all four channels first, then the scaled alpha weighs source against target.
// Without blending, the tinted pixel simply replaces the target, whatever its alpha.
uint32_t reference(uint32_t s, uint32_t d, PixelTint t, bool blend) {
    const uint32_t a = scaled(channel(s, 24), t.a);
    const uint32_t c[3] = {scaled(channel(s, 16), t.r), scaled(channel(s, 8), t.g),
                           scaled(channel(s, 0), t.b)};
    if (!blend) return a << 24 | c[0] << 16 | c[1] << 8 | c[2];
    auto over = [&](uint32_t src, uint32_t dst) {
        return static_cast<uint32_t>(std::lround((src * a + dst * (255 - a)) / 255.0));
    };
    return over(255, channel(d, 24)) << 24 | over(c[0], channel(d, 16)) << 16 |
           over(c[1], channel(d, 8)) << 8 | over(c[2], channel(d, 0));
}

// A picture with a transparent margin, fully transparent and fully opaque runs and a soft middle.
Surface picture(int w, int h, std::mt19937& rng) {
    Surface s = makeSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Colour is random even where alpha is 0, so a clear pixel that gets drawn by mistake
            // shows up.
            uint32_t rgb = rng() & 0xFFFFFF;
            // For a width of 23, columns 0-2 are clear, 3-4 opaque, 5-9 clear, 10-14 soft, 15-19
            // opaque and 20-22 clear. Runs of five do not line up with groups of four, so some
            // groups mix kinds.
            uint32_t a = x < 3 || x >= w - 2 ? 0
                         : (x / 5) % 3 == 0  ? 255
                         : (x / 5) % 3 == 1  ? 0
                                             : rng() & 255;
            at(s.get(), x, y) = a << 24 | rgb;
        }
    return s;
}

// One copy of a 23 by 9 picture. The destinations have that same size, so nothing is scaled; clip
// says whether the test's shared clip rectangle applies.
struct CopyCase {
    const char* name;
    PixelRect dst;
    bool clip;
    bool flipX, flipY;
    PixelTint tint;
    bool blend;
};

TEST(PixelCanvas, CopiesMatchThePerPixelReference) {
    const CopyCase cases[] = {
        {"inside", {5, 4, 23, 9}, false, false, false, {}, true},
        {"over the top left", {-7, -3, 23, 9}, false, false, false, {}, true},
        {"over the bottom right", {30, 20, 23, 9}, false, false, false, {}, true},
        {"tinted", {5, 4, 23, 9}, false, false, false, {200, 90, 30, 170}, true},
        {"not blended", {5, 4, 23, 9}, false, false, false, {255, 128, 0, 255}, false},
        {"clipped", {2, 2, 23, 9}, true, false, false, {}, true},
        {"mirrored across", {5, 4, 23, 9}, false, true, false, {}, true},
        {"mirrored upside down", {-4, 4, 23, 9}, true, false, true, {250, 250, 250, 128}, true},
    };
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface src = picture(23, 9, rng);
        Surface target = makeSurface(40, 24, SDL_PIXELFORMAT_RGB888);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) at(target.get(), x, y) = rng() & 0xFFFFFF;
        Surface expected = makeSurface(40, 24, SDL_PIXELFORMAT_RGB888);
        // The expected surface starts as the same background, so pixels outside the copy are
        // checked for staying untouched as well.
        SDL_BlitSurface(target.get(), nullptr, expected.get(), nullptr);
        const PixelRect clip{6, 5, 9, 7};
        for (int y = 0; y < c.dst.h; ++y)
            for (int x = 0; x < c.dst.w; ++x) {
                int tx = c.dst.x + x, ty = c.dst.y + y;
                if (tx < 0 || ty < 0 || tx >= 40 || ty >= 24) continue;
                if (c.clip && (tx < clip.x || ty < clip.y || tx >= clip.x + clip.w || ty >= clip.y + clip.h))
                    continue;
                // 22 and 8 are the picture's last column and row: mirrored across, x = 0 reads
                // column 22.
                uint32_t s = at(src.get(), c.flipX ? 22 - x : x, c.flipY ? 8 - y : y);
                // Reads the target as background, so this loop has to finish before the canvas
                // draws on it.
                at(expected.get(), tx, ty) = reference(s, at(target.get(), tx, ty), c.tint, c.blend);
            }

        // release() leaves src empty, so the picture can no longer be read through it. The
        // expected pixels are worked out earlier for that reason.
        PixelImage image(nullptr, src.release(), true);
        PixelCanvas canvas(target.get());
        canvas.setClip(c.clip ? &clip : nullptr);
        canvas.copy(image, {0, 0, 23, 9}, c.dst, c.flipX, c.flipY, c.tint, c.blend);
        int wrong = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                if ((at(target.get(), x, y) & 0xFFFFFF) != (at(expected.get(), x, y) & 0xFFFFFF) &&
                    wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << at(target.get(), x, y)
                                  << " instead of " << at(expected.get(), x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PixelCanvas, OneColourPicturesFillAndStretchesKeepTheirEnds) {
    Surface target = makeSurface(16, 4, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(target.get(), nullptr, 0x00204060);
    PixelCanvas canvas(target.get());

    Surface white = makeSurface(8, 8);
    SDL_FillRect(white.get(), nullptr, 0xFFFFFFFF);
    PixelImage plain(nullptr, white.release(), true);
    // The fill below is meant to test a picture known to be one colour, so there is no point in
    // going on if that was not recognised.
    ASSERT_TRUE(plain.uniform());
    // The stretched picture spans -100 to 8, so only columns 0-7 of rows 0 and 1 are on the
    // surface. Black at alpha 128 over 0x204060 leaves 127/255 of each channel, rounded: 0x102030.
    canvas.copy(plain, {0, 0, 8, 8}, {-100, 0, 108, 2}, false, false, {0, 0, 0, 128}, true);  // a dark veil
    EXPECT_EQ(at(target.get(), 7, 1) & 0xFFFFFF,
              reference(0xFFFFFFFF, 0x204060, {0, 0, 0, 128}, true) & 0xFFFFFF);
    EXPECT_EQ(at(target.get(), 8, 1) & 0xFFFFFF, 0x204060u);  // past its right edge

    // Black to white, two pixels stretched over eight: the ends keep their colour, the middle rises.
    Surface ramp = makeSurface(2, 1);
    at(ramp.get(), 0, 0) = 0xFF000000;
    at(ramp.get(), 1, 0) = 0xFFFFFFFF;
    PixelImage stretch(nullptr, ramp.release(), true);
    // Drawn on row 3, which the veil above did not touch. The loop below asks only that brightness
    // never falls from left to right, so the exact shape of the ramp is left open.
    canvas.copy(stretch, {0, 0, 2, 1}, {0, 3, 8, 1}, false, false, {}, true);
    EXPECT_EQ(at(target.get(), 0, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(at(target.get(), 7, 3) & 0xFFFFFF, 0xFFFFFFu);
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(at(target.get(), x, 3) & 255, at(target.get(), x - 1, 3) & 255) << x;
    EXPECT_EQ(at(target.get(), 8, 3) & 0xFFFFFF, 0x204060u);
}

// A fighter's limb: a turned picture lands pixel for pixel where its corners say, straight or a
// quarter turn round, each pixel the picture pixel under its centre.
TEST(PixelCanvas, TurnedPicturesLandWhereTheirCornersSay) {
    std::mt19937 rng(11);
    Surface limb = makeSurface(4, 3);
    // Opaque, so a drawn pixel equals the picture's own colour. Another seed could produce a pure
    // black pixel, which the count below cannot tell from the background.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) at(limb.get(), x, y) = 0xFF000000u | (rng() & 0xFFFFFF);
    // Kept for the comparison, as limb gives up its surface just below.
    Surface copy = makeSurface(4, 3);
    SDL_BlitSurface(limb.get(), nullptr, copy.get(), nullptr);
    PixelImage image(nullptr, limb.release(), true);
    // The first six numbers of p are a corner on the target and the edges across and down the
    // picture; the last six say the same in picture coordinates from 0 to 1. toX and toY tell
    // where picture pixel (x, y) should land. In the quarter turn, pixel (0, 0) has its centre at
    // (5 - 0.5, 1 + 0.5) and so fills target pixel (4, 1).
    struct Case {
        const char* name;
        eng::PixelParallelogram p;
        int (*toX)(int, int);
        int (*toY)(int, int);
    } cases[] = {
        {"straight",
         {2, 1, 4, 0, 0, 3, 0, 0, 1, 0, 0, 1},
         [](int x, int) { return 2 + x; },
         [](int, int y) { return 1 + y; }},
        {"quarter turn",
         {5, 1, 0, 4, -3, 0, 0, 0, 1, 0, 0, 1},
         [](int, int y) { return 4 - y; },
         [](int x, int) { return 1 + x; }},
    };
    for (const Case& c : cases) {
        Surface target = makeSurface(8, 8, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(target.get(), nullptr, 0);
        PixelCanvas(target.get()).copyParallelogram(image, c.p, {});
        int drawn = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) drawn += (at(target.get(), x, y) & 0xFFFFFF) != 0;
        // Exactly 4 * 3 pixels: no gaps and no extra fringe along the edges. The loop after this
        // then checks that each is in its place.
        EXPECT_EQ(drawn, 12) << c.name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(at(target.get(), c.toX(x, y), c.toY(x, y)) & 0xFFFFFF,
                          at(copy.get(), x, y) & 0xFFFFFF)
                    << c.name << " picture pixel " << x << "," << y;
    }
}

// A drawing that covers the whole surface opaquely lets the window skip clearing it first; anything
// that leaves one pixel showing through must not.
TEST(PixelCanvas, KnowsWhenACopyCoversTheWholeSurface) {
    Surface target = makeSurface(8, 4, SDL_PIXELFORMAT_RGB888);
    Surface sky = makeSurface(10, 6);
    SDL_FillRect(sky.get(), nullptr, 0xFF3080C0);
    at(sky.get(), 0, 0) = 0x803080C0;  // one soft pixel in the corner
    PixelImage image(nullptr, sky.release(), true);
    const PixelRect clip{0, 0, 8, 3};
    // The target is 8 by 4. Placed at (-1, -1), the 10 by 6 picture reaches past each side and its
    // soft corner falls outside. At x = -3 it ends before column 7, the clip leaves out the bottom
    // row, and a tint alpha of 254 already lets the background through.
    struct Case {
        const char* name;
        PixelRect dst;
        bool clipped;
        PixelTint tint;
        bool covers;
    } cases[] = {
        {"soft pixel off screen", {-1, -1, 10, 6}, false, {}, true},
        {"soft pixel on screen", {0, 0, 10, 6}, false, {}, false},
        {"one column short", {-3, -1, 10, 6}, false, {}, false},
        {"see-through tint", {-1, -1, 10, 6}, false, {255, 255, 255, 254}, false},
        {"clipped", {-1, -1, 10, 6}, true, {}, false},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(target.get());
        canvas.setClip(c.clipped ? &clip : nullptr);
        EXPECT_EQ(canvas.covers(image, {0, 0, 10, 6}, c.dst, false, false, c.tint), c.covers) << c.name;
    }
}

TEST(PixelCanvas, WorksOutWhatThePixelsHold) {
    std::mt19937 rng(3);
    Surface s = picture(23, 2, rng);
    PixelImage image(nullptr, s.release(), true);
    EXPECT_FALSE(image.opaque());
    EXPECT_FALSE(image.uniform());
    EXPECT_EQ(image.rowBegin(0), 3);  // columns 0-2 clear
    EXPECT_EQ(image.rowEnd(1), 20);   // 20 in a clear run, then the clear margin

    Surface solid = makeSurface(3, 3);
    SDL_FillRect(solid.get(), nullptr, 0xFF336699);
    PixelImage opaque(nullptr, solid.release(), true);
    EXPECT_TRUE(opaque.opaque());
    EXPECT_TRUE(opaque.uniform());
    EXPECT_EQ(opaque.colour(), 0xFF336699u);

    EXPECT_FALSE(PixelCanvas::suits(nullptr));
    Surface narrow = makeSurface(2, 2, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(PixelCanvas::suits(narrow.get()));
}

// The browser's framebuffer keeps red in the low byte, and its pictures too: the same fill and tinted,
// blended copy land as the same colours as in the usual byte order.
TEST(PixelCanvas, RedFirstSurfacesGetTheSameColours) {
    struct Order {
        uint32_t target, picture;
    };
    std::vector<uint32_t> colours;
    for (Order order : {Order{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888},
                        Order{SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ABGR8888}}) {
        Surface target = makeSurface(4, 1, order.target);
        ASSERT_TRUE(PixelCanvas::suits(target.get()));
        Surface art = makeSurface(2, 1, order.picture);
        at(art.get(), 0, 0) = SDL_MapRGBA(art->format, 200, 40, 10, 255);
        at(art.get(), 1, 0) = SDL_MapRGBA(art->format, 10, 90, 220, 128);
        PixelImage image(nullptr, art.release(), true);
        PixelCanvas canvas(target.get());
        canvas.fill({0, 0, 4, 1}, {250, 20, 5, 255}, false);
        canvas.copy(image, {0, 0, 2, 1}, {2, 0, 2, 1}, false, false, {255, 128, 255, 255}, true);
        for (int x = 0; x < 4; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            SDL_GetRGB(at(target.get(), x, 0), target->format, &r, &g, &b);
            colours.push_back(uint32_t{r} << 16 | uint32_t{g} << 8 | b);
        }
    }
    EXPECT_EQ(colours[0], 0xFA1405u);  // the fill, read back as red, green, blue
    for (int x = 0; x < 4; ++x) EXPECT_EQ(colours[x], colours[4 + x]) << "pixel " << x;
}

}  // namespace

namespace {

// A stand-in picture a pixel or two smaller than the size it was asked at: a source rectangle that
// reaches past it draws only the picture's own pixels, straight, stretched and nearest-pixel alike.
TEST(PixelCanvas, ASourceRectanglePastThePictureReadsOnlyItsPixels) {
    Surface two = makeSurface(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) at(two.get(), x, y) = x ? 0xFF445566 : 0xFF112233;
    PixelImage small(nullptr, two.release(), true);
    for (bool smooth : {true, false})
        for (PixelRect dst : {PixelRect{0, 0, 4, 4}, PixelRect{0, 0, 9, 7}}) {
            SCOPED_TRACE(testing::Message() << (smooth ? "smooth " : "nearest ") << dst.w << "x" << dst.h);
            Surface target = makeSurface(12, 12, SDL_PIXELFORMAT_RGB888);
            SDL_FillRect(target.get(), nullptr, 0x00204060);
            PixelCanvas canvas(target.get());
            canvas.copy(small, {0, 0, 4, 4}, dst, false, false, {}, false, smooth);
            EXPECT_EQ(at(target.get(), 0, 0) & 0xFFFFFF, 0x112233u);
            EXPECT_EQ(at(target.get(), dst.w - 1, dst.h - 1) & 0xFFFFFF, 0x445566u);
        }
}

}  // namespace
