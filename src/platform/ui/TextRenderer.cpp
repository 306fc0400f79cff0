#include "platform/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string_view>

#include "platform/ui/TextLayout.h"

namespace eng {

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) std::fprintf(stderr, "text: %s\n", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [k, e] : cache_)
        if (e.r.texture) SDL_DestroyTexture(e.r.texture);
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
    Rendered r;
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
        if (s) {
            r.texture = SDL_CreateTextureFromSurface(renderer_, s);
            r.w = s->w;
            r.h = s->h;
            SDL_FreeSurface(s);
            if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        }
    }
    cache_[key] = {r, frame_};
    return r;
}

void TextRenderer::endFrame() {
    ++frame_;
    if (frame_ % 120 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 300) {
            if (it->second.r.texture) SDL_DestroyTexture(it->second.r.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
