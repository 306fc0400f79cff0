/*
 * Sets UTF-8 texts into white images through SDL_ttf and caches them by text, size, weight, wrap
 * width and alignment. A request is answered from the cache if possible; otherwise a face is
 * chosen, the lines are broken by that face's own widths, and the result is drawn and stored. Time
 * spent on new texts adds up over the frame, and once it passes the frame's share, further new
 * ones are put off. endFrame resets that budget, publishes whether anything was put off and drops
 * old entries, so it has to run once per drawn frame.
 */
#include "platform/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/render/PixelCanvas.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/TextLayout.h"

namespace eng {

namespace {
constexpr double kSetSecondsPerFrame = 0.002;  // new texts a frame may set before leaving the rest
constexpr uint64_t kKeepFrames = 300, kKeepMs = 5000;  // an unused text stays this long (both)
}  // namespace

FontSet FontSet::fromAssets(const std::filesystem::path& assetsDir) {
    FontSet set;
    std::ifstream in(assetsDir / "data" / "fonts.json");
    if (!in) return set;
    // Parsing without exceptions turns malformed JSON into a discarded value, which is not an
    // object, so the defaults stay.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) return set;
    auto take = [&](const char* name, std::filesystem::path& into) {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) return;
        std::filesystem::path p = it->get<std::string>();
        if (p.is_relative()) p = assetsDir / p;
        std::error_code ec;
        // A path that names no regular file leaves the default in place.
        if (std::filesystem::is_regular_file(p, ec)) into = p;
    };
    take("latin", set.latin);
    take("latin_bold", set.latinBold);
    take("cjk", set.cjk);
    return set;
}

bool needsCjkFace(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0xE0) continue;
        // A three- or four-byte sequence: U+0800 and above. The Latin face covers what lies below
        // U+2E80 (punctuation, arrows, symbols); CJK, kana, Hangul and full-width forms lie above.
        uint32_t cp = c >= 0xF0 ? 0x10000 : static_cast<uint32_t>(c & 0x0F) << 12;
        // The last byte's six bits are left out because 0x2E80 is a multiple of 0x40, so they
        // cannot change the comparison. U+4E2D (E4 B8 AD) gives 0x4000 | 0xE00 = 0x4E00 and needs
        // the CJK face; U+2026 (E2 80 A6) gives 0x2000 and does not.
        if (c < 0xF0 && i + 1 < text.size()) cp |= static_cast<uint32_t>(text[i + 1] & 0x3F) << 6;
        if (cp >= 0x2E80) return true;
    }
    return false;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontSet fonts, bool keepPixels)
    : renderer_(renderer), fonts_(std::move(fonts)), keepPixels_(keepPixels), nowMs_(SDL_GetTicks64()),
      frameShare_(kSetSecondsPerFrame) {
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) std::fprintf(stderr, "text: %s\n", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    cache_.clear();
    for (auto& [k, f] : open_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::open(const std::filesystem::path& file, int px) {
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), px, 0);
    // Only the first failure is printed, so a missing font does not flood the log.
    if (!f && !reported_) {
        reported_ = true;
        std::fprintf(stderr, "text: cannot open font %s: %s\n", file.c_str(), TTF_GetError());
    }
    return f;
}

TTF_Font* TextRenderer::font(int px, bool bold, bool cjk) {
    auto key = std::make_tuple(px, bold, cjk);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (!cjk) {
        // The Latin face has a drawn bold; the CJK face only a synthetic one.
        f = open(bold ? fonts_.latinBold : fonts_.latin, px);
        if (!f && bold && (f = open(fonts_.latin, px))) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // Also the last resort for Latin text when its own files do not open.
    if (!f && (f = open(fonts_.cjk, px)) && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // A failure is stored as null too, so the file is not tried again for this size and weight.
    open_[key] = f;
    return f;
}

TextRenderer::Rendered TextRenderer::render(const std::string& text, int px, bool bold, int wrapWidth,
                                            int hAlign) {
    if (!ready_ || text.empty() || px <= 0) return {};
    auto key = std::make_tuple(text, px, bold, wrapWidth, hAlign);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        it->second.lastUsedMs = nowMs_;
        return it->second.r;
    }
    // Checked before the work, so a text may overrun the share: with 1.9 ms of 2 ms spent, a 5 ms
    // text is still set, and the next new one waits. Cached texts have already been answered
    // above.
    if (spread_ && setSeconds_ > frameShare_) {
        deferredNow_ = true;
        ++deferrals_;
        return {};
    }
    const auto began = std::chrono::steady_clock::now();
    struct Timed {  // the time a text takes counts against the frame's share
        std::chrono::steady_clock::time_point began;
        double& total;
        ~Timed() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); }
    } timed{began, setSeconds_};
    Entry entry;
    if (TTF_Font* f = font(px, bold, needsCjkFace(text))) {
        auto measure = [f](std::string_view s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h);
            return static_cast<float>(w);
        };
        std::string laidOut;
        for (auto& line : wrapLines(text, static_cast<float>(wrapWidth), measure)) {
            if (!laidOut.empty()) laidOut += '\n';
            // The space keeps a blank line's place. Without it, a leading blank line would leave
            // `laidOut` empty and the next line would get no '\n' before it.
            laidOut += line.empty() ? " " : line;
        }
        TTF_SetFontWrappedAlign(f, hAlign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : hAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_CENTER);
        // Wrap length 0 makes SDL_ttf break only at '\n', which keeps the lines exactly as
        // wrapLines chose them.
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
    // Reached even when no image could be made: the empty result is cached, so a failing text is
    // not set again on each request.
    entry.lastUsed = frame_;
    entry.lastUsedMs = nowMs_;
    // `r` points at the image owned by the unique_ptr, so it stays valid when the entry moves into
    // the map.
    return (cache_[key] = std::move(entry)).r;
}

void TextRenderer::endFrame() {
    ++frame_;
    deferredLast_ = deferredNow_;
    deferredNow_ = false;
    setSeconds_ = 0;
    frameShare_ = kSetSecondsPerFrame;
    // Time as well as frames: a window drawn at hundreds of frames a second keeps the texts of the
    // page it will come back to as long as one drawn at sixty does.
    const uint64_t now = nowMs_ = SDL_GetTicks64();
    if (frame_ % 120 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Both limits must pass: at 600 frames a second, 300 frames last half a second, and the
        // 5000 ms decide; at 10 a second, the 300 frames do, after 30 seconds.
        if (frame_ - it->second.lastUsed > kKeepFrames && now - it->second.lastUsedMs > kKeepMs) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
