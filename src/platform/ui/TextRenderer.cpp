#include "platform/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string_view>

#include "platform/render/PixelCanvas.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/TextLayout.h"

namespace eng {

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile, bool keepPixels)
    : renderer_(renderer), fontFile_(std::move(fontFile)), keepPixels_(keepPixels) {
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) std::fprintf(stderr, "text: %s\n", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    cache_.clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(fontFile_.c_str(), px, 0);
    if (!f && !reported_) {
        reported_ = true;
        std::fprintf(stderr, "text: cannot open font %s: %s\n", fontFile_.c_str(), TTF_GetError());
    }
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_[key] = f;
    return f;
}

TextRenderer::Rendered TextRenderer::render(const std::string& text, int px, bool bold, int wrapWidth,
                                            int hAlign) {
    if (!ready_ || text.empty() || px <= 0) return {};
    auto key = std::make_tuple(text, px, bold, wrapWidth, hAlign);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.r;
    }
    Entry entry;
    if (TTF_Font* f = font(px, bold)) {
        auto measure = [f](std::string_view s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h);
            return static_cast<float>(w);
        };
        std::string laidOut;
        for (auto& line : wrapLines(text, static_cast<float>(wrapWidth), measure)) {
            if (!laidOut.empty()) laidOut += '\n';
            laidOut += line.empty() ? " " : line;
        }
        TTF_SetFontWrappedAlign(f, hAlign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : hAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, laidOut.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (s && s->format->format != eng::picturePixelFormat()) {
            SDL_Surface* wide = SDL_ConvertSurfaceFormat(s, eng::picturePixelFormat(), 0);
            SDL_FreeSurface(s);
            s = wide;
        }
        if (s) {
            entry.image = std::make_unique<PixelImage>(renderer_, s, keepPixels_);
            if (entry.image->hasPixels() || entry.image->texture())
                entry.r = {entry.image.get(), entry.image->width(), entry.image->height()};
        }
    }
    entry.lastUsed = frame_;
    return (cache_[key] = std::move(entry)).r;
}

void TextRenderer::endFrame() {
    ++frame_;
    if (frame_ % 120 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 300) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
