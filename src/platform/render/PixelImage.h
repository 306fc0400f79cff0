#pragma once
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// One drawable picture (or rendered text) at one size: its 32-bit ARGB pixels for the window's own
// software drawing, and an SDL texture for the renderer, made on first use. What is known of the
// pixels is worked out once here, so a frame never looks at them twice: whether all are opaque,
// whether all are one colour (drawn as a plain fill), and where each row's visible pixels lie.
class PixelImage {
  public:
    // Takes the surface (32-bit ARGB). Without `keepPixels` only the texture is kept (made now).
    PixelImage(SDL_Renderer* renderer, SDL_Surface* surface, bool keepPixels);
    ~PixelImage();
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }
    bool uniform() const { return uniform_; }
    uint32_t colour() const { return colour_; }  // ARGB, when uniform
    bool hasPixels() const { return surface_ != nullptr; }
    // Row y's pixels (only while the pixels are kept).
    const uint32_t* row(int y) const;
    // The columns [begin, end) of row y that are not fully transparent (begin == end: none).
    int rowBegin(int y) const { return spans_.empty() ? 0 : spans_[4 * y]; }
    int rowEnd(int y) const { return spans_.empty() ? width_ : spans_[4 * y + 1]; }
    // The longest run [begin, end) of fully opaque pixels in row y.
    int solidBegin(int y) const { return spans_.empty() ? 0 : spans_[4 * y + 2]; }
    int solidEnd(int y) const { return spans_.empty() ? width_ : spans_[4 * y + 3]; }
    // The renderer's texture of these pixels; null if it cannot be made.
    SDL_Texture* texture();

  private:
    void survey();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool opaque_ = false, uniform_ = false;
    uint32_t colour_ = 0;
    std::vector<uint16_t> spans_;
};

}  // namespace eng
