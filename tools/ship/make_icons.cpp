// Renders the game's icon art (an SVG of assets/art) into the PNG sizes a Linux desktop looks for.
// Usage: redazev_icons SOURCE.svg OUTDIR SIZE...   (writes OUTDIR/SIZExSIZE/apps/redazev.png)
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool parseSize(const char* text, int& size) {
    std::string_view s(text);
    auto r = std::from_chars(s.data(), s.data() + s.size(), size);
    // from_chars stops at the first character that is no digit, so "64px" would read as 64;
    // comparing the end pointer refuses it. The range includes both 8 and 2048.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && size >= 8 && size <= 2048;
}

int renderOne(const char* svg, const std::filesystem::path& outDir, int size) {
    SDL_RWops* rw = SDL_RWFromFile(svg, "rb");
    if (!rw) {
        std::fprintf(stderr, "redazev_icons: cannot read %s: %s\n", svg, SDL_GetError());
        return 1;
    }
    // The SVG is opened and rasterized anew for each size, so small icons are not scaled down from
    // a larger bitmap.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!surface) {
        std::fprintf(stderr, "redazev_icons: cannot rasterize %s: %s\n", svg, IMG_GetError());
        return 1;
    }
    auto dir = outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    // A failure here is not reported through ec; it shows when saving the PNG into the missing
    // directory fails.
    std::filesystem::create_directories(dir, ec);
    int rc = IMG_SavePNG(surface, (dir / "redazev.png").string().c_str()) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "redazev_icons: cannot write %s: %s\n", dir.string().c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: redazev_icons SOURCE.svg OUTDIR SIZE...\n");
        return 2;
    }
    int rc = 0;
    // A bad size stops the run with 2, but icons already written for earlier sizes stay. A failed
    // render only sets rc to 1, and the remaining sizes are still tried.
    for (int i = 3; i < argc; ++i) {
        int size = 0;
        if (!parseSize(argv[i], size)) {
            std::fprintf(stderr, "redazev_icons: bad size '%s'\n", argv[i]);
            return 2;
        }
        rc |= renderOne(argv[1], argv[2], size);
    }
    return rc;
}
