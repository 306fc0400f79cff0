#pragma once
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace eng {

class PixelImage;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A parallelogram on the surface (pixels): a corner and its two edges; and the part of the picture it
// shows (fractions): the picture point at that corner and how it runs along each edge.
struct PixelParallelogram {
    float x, y, acrossX, acrossY, upX, upY;
    float u, v, acrossU, acrossV, upU, upV;
};

// Colour and alpha a picture is multiplied by (255: unchanged).
struct PixelTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return (r & g & b & a) == 255; }
};

// The 32-bit layout pictures are kept in (an SDL_PIXELFORMAT_...), the same byte order as the window's
// framebuffer so a copy moves pixels as they are.
uint32_t picturePixelFormat();

// Draws straight into a 32-bit xRGB (or xBGR, with pictures in that order too) surface (the window's own framebuffer): plain fills and copies of
// pictures, tinted, blended or not, mirrored and stretched, each cut to the clip rectangle first so
// no pixel off screen or outside a mask costs anything. Four pixels at a time where the processor
// allows. Blending is the usual source-over: out = src * a + dst * (1 - a), rounded.
class PixelCanvas {
  public:
    explicit PixelCanvas(SDL_Surface* target);
    // Whether drawing into `surface` is possible (32 bits a pixel, red, green, blue in the usual bytes).
    static bool suits(const SDL_Surface* surface);

    // Limits drawing to `clip` (cut to the surface); null: the whole surface.
    void setClip(const PixelRect* clip);
    void fill(PixelRect dst, PixelTint colour, bool blend);
    // `src` part of the image into `dst`, stretched (bilinear, or nearest pixel without `smooth`, for a
    // size shown only for a moment) when the sizes differ; `flipX`/`flipY` mirror the part. `blend`
    // false: the pixels replace what is under them.
    void copy(const PixelImage& image, PixelRect src, PixelRect dst, bool flipX, bool flipY, PixelTint tint,
              bool blend, bool smooth = true);

    // A turned or sheared picture (a fighter's limb): every pixel whose centre lies inside takes the
    // nearest picture pixel, blended, as the renderer's own triangles do.
    void copyParallelogram(const PixelImage& image, const PixelParallelogram& p, PixelTint tint);

    // Whether that copy would leave no pixel of the surface as it was, every one fully opaque (so
    // whatever was drawn before it need not be drawn at all).
    bool covers(const PixelImage& image, PixelRect src, PixelRect dst, bool flipX, bool flipY,
                PixelTint tint) const;

  private:
    bool cut(PixelRect& r) const;
    // A colour given red, green, blue in the surface's byte order.
    PixelTint oriented(PixelTint c) const;
    void fillOriented(PixelRect dst, PixelTint colour, bool blend);
    void copyNearest(const PixelImage& image, PixelRect src, PixelRect dst, PixelTint tint, bool blend);
    uint32_t* row(int y) const;

    SDL_Surface* target_;
    bool swapped_;  // red in the low byte
    PixelRect clip_;
    std::vector<uint32_t> scratch_;
    std::vector<int> xs_, xw_, ys_, yw_;  // where a stretched copy samples, kept between copies
};

}  // namespace eng
