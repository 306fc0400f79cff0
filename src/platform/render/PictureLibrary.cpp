#include "platform/render/PictureLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Platform.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PixelCanvas.h"
#include "platform/render/PixelImage.h"

namespace eng {

namespace {
constexpr size_t kMaxExactSizes = 8;  // beyond this many sizes of one picture, sizes go in steps
constexpr char kCacheMagic[4] = {'R', 'Z', 'P', '2'};

uint64_t fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A check of a cached picture's pixels, read on every start: four independent 64-bit lanes, so it runs
// at about the speed memory is read (a byte-wise hash cost more than the reading itself).
uint64_t pixelHash(const void* data, size_t size) {
    constexpr uint64_t kPrime = 0x100000001B3ull, kMix = 0x9E3779B97F4A7C15ull;
    auto* p = static_cast<const unsigned char*>(data);
    uint64_t lane[4] = {kMix ^ size, kMix + 1, kMix + 2, kMix + 3};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * kPrime;
        }
    uint64_t h = fnv1a(p + i, size - i, lane[0]);
    for (int k = 1; k < 4; ++k) h = (h ^ (lane[k] >> 29) ^ lane[k]) * kMix;
    return h;
}

struct CacheHeader {
    char magic[4];
    uint32_t width, height;
    uint32_t pad;
    uint64_t contentHash, pixelHash;
};

// `s` stretched to w x h as the renderer would stretch it when drawing (it is freed), or `s` itself.
SDL_Surface* stretched(SDL_Surface* s, int w, int h) {
    if (!s || w <= 0 || h <= 0 || (s->w == w && s->h == h)) return s;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
    if (sized && SDL_SoftStretchLinear(s, nullptr, sized, nullptr) == 0) {
        SDL_FreeSurface(s);
        return sized;
    }
    if (sized) SDL_FreeSurface(sized);
    return s;
}

void mirror(SDL_Surface* s, int flip) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        if (flip & PictureLibrary::kFlipX) std::reverse(row, row + s->w);
    }
    if (flip & PictureLibrary::kFlipY)
        for (int y = 0; y < s->h / 2; ++y) {
            auto* a = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            auto* b = static_cast<Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch;
            std::swap_ranges(a, a + s->w * 4, b);
        }
}
}  // namespace

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, const ArtCatalog& catalog,
                               std::filesystem::path cacheDir, bool keepPixels)
    : renderer_(renderer), catalog_(catalog), cacheDir_(std::move(cacheDir)), keepPixels_(keepPixels) {}

PictureLibrary::~PictureLibrary() = default;

std::filesystem::path PictureLibrary::defaultCacheDir() {
    if constexpr (kBrowser) return {};  // a page's files live in memory: a copy there saves nothing
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "redazev" / "pictures";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "redazev" / "pictures";
    return {};
}

float PictureLibrary::sizeStep(Vec2 nominal, Vec2 drawn) {
    if (nominal.x <= 0 || nominal.y <= 0 || (drawn.x <= 0 && drawn.y <= 0)) return 1;
    float need = std::max(drawn.x / nominal.x, drawn.y / nominal.y);
    float step = std::exp2(std::ceil(std::log2(std::max(need, 1e-3f))));
    return std::clamp(step, 0.25f, 8.f);
}

bool PictureLibrary::report(const std::string& name, const std::string& why) {
    if (reported_.insert(name).second) std::fprintf(stderr, "picture \"%s\": %s\n", name.c_str(), why.c_str());
    return false;
}

PixelImage* PictureLibrary::image(const Picture& picture, Vec2 drawnPixels, int flip) {
    if (picture.empty()) return nullptr;
    const ArtInfo* info = catalog_.find(picture);
    if (!info) {
        report(picture.name, "not in art.json and not a flag");
        return nullptr;
    }
    const bool vector = info->file.extension() == ".svg";
    // The drawn size, as the renderer rounds it; or the nominal size in steps once it keeps changing.
    int w = static_cast<int>(drawnPixels.x), h = static_cast<int>(drawnPixels.y);
    auto& seen = sizesSeen_[picture.name];
    bool exact = w > 0 && h > 0 && w <= 4096 && h <= 4096;
    if (exact && !seen.count({w, h})) {
        if (seen.size() >= kMaxExactSizes)
            exact = false;
        else
            seen.insert({w, h});
    }
    if (!exact) {
        float step = vector ? sizeStep(info->size, drawnPixels) : 1;
        w = vector ? std::max(1, static_cast<int>(std::lround(info->size.x * step))) : 0;
        h = vector ? std::max(1, static_cast<int>(std::lround(info->size.y * step))) : 0;
    }
    Key key{picture.name, w, h, flip};
    if (auto it = images_.find(key); it != images_.end()) return it->second.get();
    std::unique_ptr<PixelImage> made;
    if (SDL_Surface* surface = loadSurface(picture.name, w, h, vector)) made = makeImage(surface, flip);
    return (images_[key] = std::move(made)).get();
}

// A 32-bit surface of the picture at w x h (0 x 0: a bitmap's own size).
SDL_Surface* PictureLibrary::loadSurface(const std::string& name, int w, int h, bool vector) {
    const ArtInfo* info = catalog_.find(name);
    if (vector) return rasterise(name, w, h, info->file);
    SDL_Surface* raw = IMG_Load(info->file.c_str());
    if (!raw) {
        report(name, std::string("cannot read ") + info->file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* own = SDL_ConvertSurfaceFormat(raw, picturePixelFormat(), 0);
    SDL_FreeSurface(raw);
    return stretched(own, w, h);
}

uint64_t PictureLibrary::contentHash(const std::filesystem::path& file) {
    if (auto it = hashes_.find(file); it != hashes_.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint64_t h = in.bad() ? 0 : fnv1a(bytes.data(), bytes.size());
    hashes_[file] = h;
    return h;
}

SDL_Surface* PictureLibrary::rasterise(const std::string& name, int w, int h, const std::filesystem::path& file) {
    const uint64_t content = contentHash(file);
    std::filesystem::path cached;
    if (!cacheDir_.empty() && content != 0) {
        char leaf[64];
        std::snprintf(leaf, sizeof leaf, "%016llx-%dx%d.px", static_cast<unsigned long long>(content), w, h);
        cached = cacheDir_ / leaf;
        std::ifstream in(cached, std::ios::binary);
        CacheHeader head{};
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (in && in.read(reinterpret_cast<char*>(&head), sizeof head) &&
            std::memcmp(head.magic, kCacheMagic, 4) == 0 && head.width == static_cast<uint32_t>(w) &&
            head.height == static_cast<uint32_t>(h) && head.contentHash == content) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
            if (s && s->pitch == w * 4 &&
                in.read(static_cast<char*>(s->pixels), static_cast<std::streamsize>(bytes)) &&
                in.peek() == std::char_traits<char>::eof() && pixelHash(s->pixels, bytes) == head.pixelHash)
                return s;
            if (s) SDL_FreeSurface(s);  // damaged or cut short: rasterise afresh and replace it
        }
    }
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        report(name, "cannot open " + file.string());
        return nullptr;
    }
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) {
        report(name, std::string("cannot read ") + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    // Vector art keeps its proportions when rasterised; a picture drawn stretched is stretched here once.
    SDL_Surface* s = stretched(SDL_ConvertSurfaceFormat(raw, picturePixelFormat(), 0), w, h);
    SDL_FreeSurface(raw);
    if (!s || cached.empty() || s->w != w || s->h != h || s->pitch != w * 4) return s;
    // Written under a temporary name and renamed, so a reader never sees half a file.
    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    auto temp = cached;
    temp += ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(this));
    {
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        CacheHeader head{};
        std::memcpy(head.magic, kCacheMagic, 4);
        head.width = static_cast<uint32_t>(w);
        head.height = static_cast<uint32_t>(h);
        head.contentHash = content;
        head.pixelHash = pixelHash(s->pixels, bytes);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(static_cast<const char*>(s->pixels), static_cast<std::streamsize>(bytes));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return s;
        }
    }
    std::filesystem::rename(temp, cached, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return s;
}

std::unique_ptr<PixelImage> PictureLibrary::makeImage(SDL_Surface* surface, int flip) {
    if (flip) mirror(surface, flip);
    auto image = std::make_unique<PixelImage>(renderer_, surface, keepPixels_);
    if (!image->hasPixels() && !image->texture()) {
        report("texture", std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    return image;
}

}  // namespace eng
