/*
 * Surveys a picture's pixels once when it is built, while they are still in memory. The
 * constructor takes ownership of the surface and either keeps it for software drawing or turns it
 * into a texture and frees it. A kept surface gets its texture at the first texture() call, and
 * the destructor releases what is left.
 */
#include "platform/render/PixelImage.h"

#include <SDL.h>

namespace eng {

PixelImage::PixelImage(SDL_Renderer* renderer, SDL_Surface* surface, bool keepPixels)
    : renderer_(renderer), surface_(surface), width_(surface->w), height_(surface->h) {
    survey();
    if (!keepPixels) {
        texture();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

PixelImage::~PixelImage() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

const uint32_t* PixelImage::row(int y) const {
    // pitch counts bytes and may exceed width * 4, so the row is found by byte address.
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                             y * surface_->pitch);
}

void PixelImage::survey() {
    const uint32_t amask = surface_->format->Amask;
    if (width_ <= 0 || height_ <= 0) return;
    // Without an alpha channel spans_ stays empty, and the row accessors then answer with the full
    // width.
    if (!amask) {
        opaque_ = true;
        return;
    }
    opaque_ = true;
    uniform_ = true;
    colour_ = row(0)[0];
    spans_.resize(static_cast<size_t>(height_) * 4);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* p = row(y);
        int begin = 0, end = width_;
        while (begin < end && !(p[begin] & amask)) ++begin;
        while (end > begin && !(p[end - 1] & amask)) --end;
        // Alphas 0, 128, 255, 255, 0 give begin 1, end 4 and the solid run 2 to 4.
        int solid = 0, solidLength = 0;
        for (int x = begin; x < end;) {
            int run = x;
            while (run < end && (p[run] & amask) == amask) ++run;
            if (run - x > solidLength) solid = x, solidLength = run - x;
            x = run + 1;
        }
        uint16_t* span = &spans_[4 * static_cast<size_t>(y)];
        span[0] = static_cast<uint16_t>(begin);
        span[1] = static_cast<uint16_t>(end);
        span[2] = static_cast<uint16_t>(solid);
        span[3] = static_cast<uint16_t>(solid + solidLength);
        for (int x = 0; x < width_ && (opaque_ || uniform_); ++x) {
            opaque_ = opaque_ && (p[x] & amask) == amask;
            uniform_ = uniform_ && p[x] == colour_;
        }
    }
}

SDL_Texture* PixelImage::texture() {
    // After a failed creation texture_ is still null, so a later call tries again.
    if (texture_ || !surface_) return texture_;
    texture_ = SDL_CreateTextureFromSurface(renderer_, surface_);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

}  // namespace eng
