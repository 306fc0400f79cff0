#include "platform/render/PictureLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/core/FileText.h"
#include "platform/core/Platform.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PixelCanvas.h"
#include "platform/render/PixelImage.h"

namespace eng {

namespace {
constexpr size_t kMaxExactSizes = 8;  // beyond this many sizes of one picture, sizes go in steps
constexpr int kNear = 2;              // a size this many pixels off one already made is served by it
constexpr int kProbeSide = 32;        // the longer side of the small rasterisation that finds flat pictures

// The last parameter lets a caller continue from an earlier value, as pixelHash() does for its
// tail. With size 0 it returns that value unchanged.
uint64_t fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// How many drawing elements an SVG has: a picture of one colour throughout has at most one.
int countShapes(std::string_view svg) {
    static constexpr std::string_view kShapes[] = {"<path",     "<rect", "<circle", "<ellipse", "<polygon",
                                                   "<polyline", "<line", "<text",   "<image",   "<use"};
    int n = 0;
    for (std::string_view shape : kShapes)
        for (size_t at = svg.find(shape); at != std::string_view::npos; at = svg.find(shape, at + 1)) ++n;
    return n;
}

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

size_t bytesOf(int w, int h) {
    return static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4;
}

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

// The one colour every pixel of `s` has, if they all have the same.
std::optional<uint32_t> oneColour(const SDL_Surface& s) {
    if (s.w <= 0 || s.h <= 0) return std::nullopt;
    const auto* first = static_cast<const uint32_t*>(s.pixels);
    const uint32_t c = first[0];
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] != c) return std::nullopt;
    }
    return c;
}

// The one colour of the part `r` of a picture, if it has one.
std::optional<uint32_t> partColour(const PixelImage& image, const PixelRect& r) {
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > image.width() || r.y + r.h > image.height())
        return std::nullopt;
    const uint32_t c = image.row(r.y)[r.x];
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* row = image.row(y);
        for (int x = r.x; x < r.x + r.w; ++x)
            if (row[x] != c) return std::nullopt;
    }
    return c;
}

// Whether every row of the part `r` of a picture is of one colour (a vertical gradient).
bool rowsOfOneColour(const PixelImage& image, const PixelRect& r) {
    if (r.w <= 1 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > image.width() || r.y + r.h > image.height())
        return false;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* row = image.row(y) + r.x;
        if (!std::all_of(row + 1, row + r.w, [c = row[0]](uint32_t p) { return p == c; })) return false;
    }
    return true;
}

// The part `r` of a picture stretched over all of `out` by SDL's own (vectorised) bilinear stretch;
// false where it does not apply (a mirrored part).
bool stretchLinear(const PixelImage& image, const PixelRect& r, SDL_Surface& out, bool flipX, bool flipY) {
    if (flipX || flipY || image.height() <= 0) return false;
    const int pitch = static_cast<int>(reinterpret_cast<const uint8_t*>(image.row(image.height() > 1 ? 1 : 0)) -
                                       reinterpret_cast<const uint8_t*>(image.row(0)));
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.row(0)), image.width(),
                                                           image.height(), 32, image.height() > 1 ? pitch : image.width() * 4,
                                                           picturePixelFormat());
    if (!view) return false;
    SDL_Rect from{r.x, r.y, r.w, r.h};
    const bool done = SDL_SoftStretchLinear(view, &from, &out, nullptr) == 0;
    SDL_FreeSurface(view);
    return done;
}

// What loading a picture at one size gave.
struct Loaded {
    SDL_Surface* surface = nullptr;
    std::optional<uint32_t> flat;  // a bitmap found to be one colour (no surface then)
    std::string error;
    bool decoded = false;  // the file itself was decoded or rasterised (not read back from the cache)
    std::shared_ptr<SDL_Surface> source;  // a bitmap's decoded pixels, for its other sizes
};

std::shared_ptr<SDL_Surface> sharedSurface(SDL_Surface* s) {
    return std::shared_ptr<SDL_Surface>(s, [](SDL_Surface* p) { SDL_FreeSurface(p); });
}

// A bitmap's decoded pixels at w x h (0 x 0: as they are), resized as the renderer would.
SDL_Surface* resizedCopy(SDL_Surface& source, int w, int h) {
    if (w <= 0 || h <= 0) w = source.w, h = source.h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
    if (!out) return nullptr;
    if (w == source.w && h == source.h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(out->pixels) + y * out->pitch,
                        static_cast<const uint8_t*>(source.pixels) + y * source.pitch, static_cast<size_t>(w) * 4);
    } else {
        SDL_SoftStretchLinear(&source, nullptr, out, nullptr);
    }
    return out;
}

// Vector art at w x h: from the disk cache, else rasterised (and kept there).
Loaded rasteriseFile(PictureDiskCache& disk, const std::filesystem::path& file, uint64_t content, int w, int h) {
    Loaded out;
    if (content != 0 && (out.surface = disk.read(content, w, h))) return out;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        out.error = "cannot open " + file.string();
        return out;
    }
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) {
        out.error = std::string("cannot read ") + file.string() + ": " + IMG_GetError();
        return out;
    }
    out.decoded = true;
    // Vector art keeps its proportions when rasterised; a picture drawn stretched is stretched here once.
    out.surface = stretched(SDL_ConvertSurfaceFormat(raw, picturePixelFormat(), 0), w, h);
    SDL_FreeSurface(raw);
    if (out.surface && content != 0 && out.surface->w == w && out.surface->h == h) disk.write(content, *out.surface);
    return out;
}

// A bitmap at w x h (0 x 0: its own size), off the main thread: resized from its decoded pixels when
// they are at hand, else from the disk cache, else decoded (and the decoded pixels handed back to keep).
Loaded bitmapFile(PictureDiskCache& disk, const std::filesystem::path& file, uint64_t content, int w, int h,
                  const std::shared_ptr<SDL_Surface>& source) {
    Loaded out;
    const bool keep = content != 0 && w > 0 && h > 0;
    const bool resized = source && w > 0 && h > 0 && (w != source->w || h != source->h);
    if (source) {
        out.surface = resizedCopy(*source, w, h);
        if (keep && resized && out.surface) disk.write(content, *out.surface);
        return out;
    }
    if (keep && (out.surface = disk.read(content, w, h))) return out;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        out.error = std::string("cannot read ") + file.string() + ": " + IMG_GetError();
        return out;
    }
    out.decoded = true;
    SDL_Surface* own = SDL_ConvertSurfaceFormat(raw, picturePixelFormat(), 0);
    SDL_FreeSurface(raw);
    if (!own) return out;
    if ((out.flat = oneColour(*own))) {
        SDL_FreeSurface(own);
        return out;
    }
    out.source = sharedSurface(own);
    out.surface = resizedCopy(*own, w, h);
    if (keep && out.surface && (w != own->w || h != own->h)) disk.write(content, *out.surface);
    return out;
}

// Works in place and assumes four bytes a pixel, which the ARGB8888 surfaces made here have.
void mirror(SDL_Surface* s, int flip) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        if (flip & PictureLibrary::kFlipX) std::reverse(row, row + s->w);
    }
    if (flip & PictureLibrary::kFlipY)
        for (int y = 0; y < s->h / 2; ++y) {
            // Rows swap in pairs from the outside in. With a height of 5, rows 0 and 4 then 1 and
            // 3 change places, and row 2 stays.
            auto* a = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            auto* b = static_cast<Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch;
            std::swap_ranges(a, a + s->w * 4, b);
        }
}
}  // namespace

// A load running in the background, and what it gave once done.
struct PictureLibrary::Loading {
    std::atomic<bool> done{false};
    uint64_t asked = 0;  // the last frame that drew its stand-in (main thread only)
    double askedAt = 0;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<PixelImage> image;  // made in the background when the pixels are kept
    std::optional<uint32_t> flat;
    std::string error;
    bool decoded = false;
    SharedSurface source;
    ~Loading() {
        if (surface) SDL_FreeSurface(surface);
    }
};

// A file's facts being worked out in the background.
struct PictureLibrary::FactsJob {
    std::atomic<bool> done{false};
    FileFacts facts;
};

// A stretched piece being made in the background.
struct PictureLibrary::PieceJob {
    std::atomic<bool> done{false};
    std::unique_ptr<PixelImage> image;
};

void PictureLibrary::SurfaceFree::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, const ArtCatalog& catalog,
                               std::filesystem::path cacheDir, bool keepPixels, size_t budget)
    : renderer_(renderer), catalog_(catalog), disk_(std::move(cacheDir)), keepPixels_(keepPixels),
      budget_(budget), frameAt_(secondsNow()), workers_(keepPixels ? 2 : 0) {}

// Defined here because destroying the map's unique_ptrs needs the full PixelImage type, which the
// header only declares.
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
    // Rounds up to a power of two, so the raster is not smaller than the drawing until the upper
    // clamp. A 100 x 100 picture drawn at 150 x 80 needs 1.5 and gets step 2.
    float step = std::exp2(std::ceil(std::log2(std::max(need, 1e-3f))));
    return std::clamp(step, 0.25f, 8.f);
}

bool PictureLibrary::report(const std::string& name, const std::string& why) {
    // Only the name is remembered, so a second, different failure of the same name stays silent.
    if (reported_.insert(name).second) std::fprintf(stderr, "picture \"%s\": %s\n", name.c_str(), why.c_str());
    return false;
}

size_t PictureLibrary::cachedCount() const {
    size_t n = 0;
    for (const auto& [name, e] : entries_) n += e.made.size() + (e.flatImage ? 1 : 0);
    return n;
}

PixelImage* PictureLibrary::image(const Picture& picture, Vec2 drawnPixels, int flip) {
    if (picture.empty()) return nullptr;
    const ArtInfo* info = catalog_.find(picture);
    if (!info) {
        report(picture.name, "not in art.json and not a flag");
        return nullptr;
    }
    const bool vector = info->file.extension() == ".svg";
    auto found = entries_.find(picture.name);
    if (found == entries_.end()) found = entries_.emplace(picture.name, Entry{}).first;
    Entry& e = found->second;
    if (!e.probed) {
        if (!knowFacts(info->file, vector, info->size)) return standIn(e, flip);
        probeFlat(picture.name, e, vector);
    }
    if (e.flat) return flatImage(e);

    // The drawn size, as the renderer rounds it; or the nominal size in steps once it keeps changing.
    int w = static_cast<int>(drawnPixels.x), h = static_cast<int>(drawnPixels.y);
    auto near = [&](int mw, int mh) { return std::abs(mw - w) <= kNear && std::abs(mh - h) <= kNear; };
    auto madeNear = [&]() -> Made* {
        for (Made& m : e.made)
            if (m.flip == flip && near(m.w, m.h)) return &m;
        return nullptr;
    };
    bool exact = w > 0 && h > 0 && w <= 4096 && h <= 4096;
    if (exact) {
        if (Made* m = madeNear()) {
            m->used = frame_;
            return m->image.get();
        }
        exact = e.exactSizes < kMaxExactSizes;
    }
    if (!exact) {
        const float step = vector ? sizeStep(info->size, drawnPixels) : 1;
        w = std::max(1, static_cast<int>(std::lround(info->size.x * step)));
        h = std::max(1, static_cast<int>(std::lround(info->size.y * step)));
        if (Made* m = madeNear()) {
            m->used = frame_;
            return m->image.get();
        }
    }
    // A picture the frame has no time left for is loaded in the background; something else stands in
    // for it meanwhile.
    const LoadKey key{picture.name, w, h, flip};
    for (auto it = loading_.lower_bound({picture.name, 0, 0, 0}); it != loading_.end() && std::get<0>(it->first) == picture.name; ++it) {
        const auto& [n, lw, lh, lflip] = it->first;
        if (lflip != flip || !near(lw, lh)) continue;
        it->second->asked = frame_;
        it->second->askedAt = frameAt_;
        if (!it->second->done) return standIn(e, flip);
        return finishLoad(e, it);
    }
    if (exact) ++e.exactSizes;
    if (threadedLoads()) {
        if (!vector && e.source) e.sourceUsed = frame_;
        startLoad(key, *info, vector, vector ? nullptr : e.source);
        return standIn(e, flip);
    }
    std::unique_ptr<PixelImage> made;
    SDL_Surface* surface = makeSurface(picture.name, e, w, h, vector);
    if (e.flat) {  // found to be one colour on the way
        if (surface) SDL_FreeSurface(surface);
        return flatImage(e);
    }
    if (surface) made = makeImage(surface, flip);
    // Kept under the size asked for, so the next ask finds it even where the source kept its own size.
    if (made) held_ += bytesOf(made->width(), made->height());
    e.made.push_back({w, h, flip, std::move(made), frame_});
    return e.made.back().image.get();
}

PixelImage* PictureLibrary::flatImage(Entry& e) {
    if (!e.flatImage) e.flatImage = dotImage(*e.flat);
    return e.flatImage.get();
}

void PictureLibrary::startLoad(const LoadKey& key, const ArtInfo& info, bool vector, SharedSurface source) {
    auto loading = std::make_shared<Loading>();
    loading->asked = frame_;
    loading->askedAt = frameAt_;
    loading_[key] = loading;
    const auto& [name, w, h, flip] = key;
    const uint64_t content = contentHash(info.file);
    workers_.post([loading, file = info.file, content, w = w, h = h, flip = flip, vector, keep = keepPixels_,
                   renderer = renderer_, &disk = disk_, source = std::move(source)] {
        Loaded got = vector ? rasteriseFile(disk, file, content, w, h)
                            : bitmapFile(disk, file, content, w, h, source);
        if (got.surface && flip) mirror(got.surface, flip);
        if (got.surface && keep) {  // only the survey of the pixels: nothing asks the renderer
            loading->image = std::make_unique<PixelImage>(renderer, got.surface, true);
            got.surface = nullptr;
        }
        loading->surface = got.surface;
        loading->flat = got.flat;
        loading->error = std::move(got.error);
        loading->decoded = got.decoded;
        loading->source = std::move(got.source);
        loading->done = true;
    });
}

PixelImage* PictureLibrary::finishLoad(Entry& e, std::map<LoadKey, std::shared_ptr<Loading>>::iterator it) {
    const auto [name, w, h, flip] = it->first;
    std::shared_ptr<Loading> loading = std::move(it->second);
    loading_.erase(it);
    if (!loading->error.empty()) report(name, loading->error);
    if (loading->decoded) ++decodes_;
    if (loading->source && !e.source) {  // kept for the bitmap's other sizes
        e.source = std::move(loading->source);
        sourceHeld_ += bytesOf(e.source->w, e.source->h);
        e.sourceUsed = frame_;
    }
    if (loading->flat) {
        e.flat = loading->flat;
        return flatImage(e);
    }
    std::unique_ptr<PixelImage> made = std::move(loading->image);
    if (!made && loading->surface) {
        made = makeImage(loading->surface, kFlipNone);  // already mirrored
        loading->surface = nullptr;
    }
    if (made) held_ += bytesOf(made->width(), made->height());
    e.made.push_back({w, h, flip, std::move(made), frame_});
    return e.made.back().image.get();
}

bool PictureLibrary::loadsArrived() const {
    return piecesArrived_ ||
           std::any_of(loading_.begin(), loading_.end(), [](const auto& kv) { return kv.second->done.load(); });
}

// While a picture loads: the same picture at another size if one is made, else nothing.
PixelImage* PictureLibrary::standIn(Entry& e, int flip) {
    ++misses_;
    Made* best = nullptr;
    for (Made& m : e.made)
        if (m.image && m.flip == flip && (!best || m.w * m.h > best->w * best->h)) best = &m;
    if (best) {
        best->used = frame_;
        return best->image.get();
    }
    if (!nothing_) nothing_ = dotImage(0);
    return nothing_.get();
}

std::unique_ptr<PixelImage> PictureLibrary::dotImage(uint32_t colour) {
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, picturePixelFormat());
    if (!dot) return nullptr;
    *static_cast<uint32_t*>(dot->pixels) = colour;
    return makeImage(dot, kFlipNone);
}

void PictureLibrary::probeFlat(const std::string& name, Entry& e, bool vector) {
    e.probed = true;
    const ArtInfo* info = catalog_.find(name);
    if (!vector) return;  // a bitmap is found to be one colour when it is decoded
    contentHash(info->file);
    const FileFacts& facts = files_[info->file];
    if (facts.probed) {
        e.flat = facts.flat;
        return;
    }
    if (facts.shapes > 1) return;
    // One shape at most: one colour throughout when a small rasterisation is.
    const float side = std::max(info->size.x, info->size.y);
    const float scale = side > kProbeSide ? kProbeSide / side : 1.f;
    const int w = std::max(1, static_cast<int>(std::lround(info->size.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(info->size.y * scale)));
    if (SDL_Surface* probe = rasterise(name, w, h, info->file)) {
        e.flat = oneColour(*probe);
        SDL_FreeSurface(probe);
    }
}

// A 32-bit surface of the picture at w x h (0 x 0: a bitmap's own size).
SDL_Surface* PictureLibrary::makeSurface(const std::string& name, Entry& e, int w, int h, bool vector) {
    if (vector) return rasterise(name, w, h, catalog_.find(name)->file);
    return bitmap(name, e, w, h);
}

// A bitmap at w x h (0 x 0: its own size): from the disk cache when it is there, else resized from
// its decoded pixels, decoding the file only when they are not in memory any more.
SDL_Surface* PictureLibrary::bitmap(const std::string& name, Entry& e, int w, int h) {
    // (Only without background loads: with them, bitmapFile does this off the main thread.)
    const ArtInfo* info = catalog_.find(name);
    const uint64_t content = contentHash(info->file);
    const bool keep = content != 0 && w > 0 && h > 0;
    if (keep && !e.source)
        if (SDL_Surface* cached = disk_.read(content, w, h)) return cached;
    if (!e.source) {
        SDL_Surface* raw = IMG_Load(info->file.c_str());
        if (!raw) {
            report(name, std::string("cannot read ") + info->file.string() + ": " + IMG_GetError());
            return nullptr;
        }
        ++decodes_;
        SDL_Surface* own = SDL_ConvertSurfaceFormat(raw, picturePixelFormat(), 0);
        SDL_FreeSurface(raw);
        if (!own) return nullptr;
        e.source = sharedSurface(own);
        e.flat = oneColour(*own);
        sourceHeld_ += bytesOf(own->w, own->h);
    }
    e.sourceUsed = frame_;
    SDL_Surface* src = e.source.get();
    if (w <= 0 || h <= 0) w = src->w, h = src->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
    if (!out) return nullptr;
    // A bitmap at its own size is as quick to decode as to read back; resized ones are kept on disk.
    const bool resized = w != src->w || h != src->h;
    if (!resized) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(out->pixels) + y * out->pitch,
                        static_cast<const uint8_t*>(src->pixels) + y * src->pitch, bytesOf(w, 1));
    } else {
        SDL_SoftStretchLinear(src, nullptr, out, nullptr);
        if (keep && !e.flat) disk_.write(content, *out);
    }
    return out;
}

PictureLibrary::FileFacts PictureLibrary::readFacts(PictureDiskCache* disk, const std::filesystem::path& file,
                                                    bool vector, Vec2 nominal) {
    const auto bytes = readFileText(file);  // a folder or an unreadable file hashes as 0
    FileFacts facts;
    facts.hash = bytes ? fnv1a(bytes->data(), bytes->size()) : 0;
    facts.shapes = bytes ? countShapes(*bytes) : 0;
    if (!disk || !vector) return facts;
    // One shape at most: one colour throughout when a small rasterisation is.
    facts.probed = true;
    if (facts.shapes > 1) return facts;
    const float side = std::max(nominal.x, nominal.y);
    const float scale = side > kProbeSide ? kProbeSide / side : 1.f;
    const int w = std::max(1, static_cast<int>(std::lround(nominal.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(nominal.y * scale)));
    Loaded probe = rasteriseFile(*disk, file, facts.hash, w, h);
    if (probe.surface) {
        facts.flat = oneColour(*probe.surface);
        SDL_FreeSurface(probe.surface);
    }
    return facts;
}

uint64_t PictureLibrary::contentHash(const std::filesystem::path& file) {
    if (auto it = files_.find(file); it != files_.end()) return it->second.hash;
    return (files_[file] = readFacts(nullptr, file, false, {})).hash;
}

bool PictureLibrary::knowFacts(const std::filesystem::path& file, bool vector, Vec2 nominal) {
    if (files_.count(file)) return true;
    if (!threadedLoads()) {
        files_[file] = readFacts(&disk_, file, vector, nominal);
        return true;
    }
    std::shared_ptr<FactsJob>& job = factsJobs_[file];
    if (!job) {
        job = std::make_shared<FactsJob>();
        workers_.post([job, file, vector, nominal, &disk = disk_] {
            job->facts = readFacts(&disk, file, vector, nominal);
            job->done = true;
        });
        return false;
    }
    if (!job->done) return false;
    files_[file] = job->facts;
    factsJobs_.erase(file);
    return true;
}

SDL_Surface* PictureLibrary::rasterise(const std::string& name, int w, int h, const std::filesystem::path& file) {
    Loaded got = rasteriseFile(disk_, file, contentHash(file), w, h);
    if (!got.error.empty()) report(name, got.error);
    if (got.decoded) ++decodes_;
    return got.surface;
}

std::unique_ptr<PixelImage> PictureLibrary::makeImage(SDL_Surface* surface, int flip) {
    // Mirroring comes first so that the image is built from pixels already in their final order.
    if (flip) mirror(surface, flip);
    auto image = std::make_unique<PixelImage>(renderer_, surface, keepPixels_);
    // Kept pixels are enough on their own, and the short circuit then avoids asking for a texture.
    if (!image->hasPixels() && !image->texture()) {
        report("texture", std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    return image;
}

PixelImage* PictureLibrary::piece(const PixelImage& image, const PixelRect& src, int w, int h, bool flipX,
                                  bool flipY) {
    if (!image.hasPixels() || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    const PieceKey key{&image, src.x, src.y, src.w, src.h, w, h, (flipX ? 1 : 0) | (flipY ? 2 : 0)};
    auto [it, fresh] = pieces_.try_emplace(key, Piece{nullptr, frame_, nullptr, frameAt_, frameAt_});
    Piece& p = it->second;
    if (!p.image) ++misses_;
    if (fresh) return nullptr;
    p.used = frame_;
    p.usedAt = frameAt_;
    if (p.image) return p.image.get();
    if (p.job) return nullptr;  // being made; taken in at a frame's end
    p.made = frame_;
    p.madeAt = frameAt_;
    if (auto colour = partColour(image, src)) {  // a plain part (a panel's centre) is a fill at any size
        p.image = dotImage(*colour);
        if (p.image) held_ += bytesOf(1, 1);
        return p.image.get();
    }
    // A part whose rows are each one colour (a panel's gradient) is one column at the drawn height,
    // filled across row by row at any width.
    if (!flipY && rowsOfOneColour(image, src)) {
        SDL_Surface* column = SDL_CreateRGBSurfaceWithFormat(0, 1, h, 32, picturePixelFormat());
        if (!column) return nullptr;
        if (!stretchLinear(image, {src.x, src.y, 1, src.h}, *column, false, false)) {
            SDL_FreeSurface(column);
            return nullptr;
        }
        p.image = makeImage(column, kFlipNone);
        if (p.image) held_ += bytesOf(1, h);
        return p.image.get();
    }
    if (threadedLoads()) {
        if (frameAt_ - p.seenAt < kPieceSettledSeconds) return nullptr;
        startPiece(p, image, src, w, h, flipX, flipY);
        piecesMaking_.push_back(key);
        return nullptr;
    }
    // Making pieces is spread over frames, so a window settling makes no frame long; the rest are
    // drawn quickly meanwhile.
    if (madeThisFrame_ > 0 && madeThisFrame_ + bytesOf(w, h) / 4 > kPiecePixelsPerFrame) return nullptr;
    madeThisFrame_ += bytesOf(w, h) / 4;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
    if (!out) return nullptr;
    if (!stretchLinear(image, src, *out, flipX, flipY)) {
        PixelCanvas canvas(out);
        canvas.copy(image, src, {0, 0, w, h}, flipX, flipY, PixelTint{}, false);
    }
    p.image = makeImage(out, kFlipNone);
    if (p.image) held_ += bytesOf(w, h);
    return p.image.get();
}

namespace {

// A stand-in picture can be a pixel or two smaller than the size its parts were cut for: a part
// reaching past its edge repeats the edge pixels instead of reading beyond the rows.
void copyPart(const PixelImage& image, const PixelRect& src, SDL_Surface& part) {
    const int width = image.width(), height = image.height();
    const bool inside = src.x >= 0 && src.y >= 0 && src.x + src.w <= width && src.y + src.h <= height;
    for (int y = 0; y < src.h; ++y) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(part.pixels) + y * part.pitch);
        const uint32_t* from = image.row(std::clamp(src.y + y, 0, height - 1));
        if (inside) {
            std::memcpy(to, from + src.x, sizeof(uint32_t) * static_cast<size_t>(src.w));
            continue;
        }
        for (int x = 0; x < src.w; ++x) to[x] = from[std::clamp(src.x + x, 0, width - 1)];
    }
}

}  // namespace

// The part is copied out, so the job never reads an image the main thread may drop meanwhile.
PixelImage* PictureLibrary::startPiece(Piece& p, const PixelImage& image, const PixelRect& src, int w, int h,
                                       bool flipX, bool flipY) {
    if (image.width() <= 0 || image.height() <= 0) return nullptr;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, picturePixelFormat());
    if (!part) return nullptr;
    copyPart(image, src, *part);
    p.job = std::make_shared<PieceJob>();
    workers_.post([job = p.job, part, w, h, flipX, flipY, renderer = renderer_] {
        PixelImage from(renderer, part, true);
        const PixelRect whole{0, 0, from.width(), from.height()};
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
        if (out) {
            if (!stretchLinear(from, whole, *out, flipX, flipY)) {
                PixelCanvas canvas(out);
                canvas.copy(from, whole, {0, 0, w, h}, flipX, flipY, PixelTint{}, false);
            }
            job->image = std::make_unique<PixelImage>(renderer, out, true);
        }
        job->done = true;
    });
    return nullptr;
}

void PictureLibrary::collectPieces() {
    piecesArrived_ = false;
    std::erase_if(piecesMaking_, [&](const PieceKey& key) {
        auto it = pieces_.find(key);
        if (it == pieces_.end() || !it->second.job) return true;  // dropped meanwhile
        Piece& p = it->second;
        if (!p.job->done) return false;
        p.image = std::move(p.job->image);
        p.job.reset();
        p.made = frame_;
        p.madeAt = frameAt_;
        if (p.image) held_ += bytesOf(p.image->width(), p.image->height());
        piecesArrived_ = true;
        return true;
    });
}

void PictureLibrary::dropPiecesOf(const PixelImage* image) {
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (std::get<0>(it->first) != image) {
            ++it;
            continue;
        }
        if (it->second.image) held_ -= bytesOf(it->second.image->width(), it->second.image->height());
        it = pieces_.erase(it);
    }
}

void PictureLibrary::endFrame() {
    // Sizes asked for once and not again (an animation's) are forgotten after a moment.
    std::erase_if(pieces_, [&](const auto& kv) {
        const Piece& p = kv.second;
        return !p.image && p.used + 2 < frame_ && frameAt_ - p.usedAt > kForgetSeconds;
    });
    collectPieces();
    dropYoungPieces();
    madeThisFrame_ = 0;
    // A load done for a picture no longer drawn is dropped (it is loaded again if it is asked for again).
    std::erase_if(loading_, [&](const auto& kv) {
        return kv.second->done && kv.second->asked < frame_ && frameAt_ - kv.second->askedAt > kForgetSeconds;
    });
    if (held_ > budget_) trim();
    if (sourceHeld_ > kDefaultSourceBudget) {
        std::vector<std::pair<uint64_t, Entry*>> sources;
        for (auto& [name, e] : entries_)
            if (e.source && e.sourceUsed < frame_) sources.emplace_back(e.sourceUsed, &e);
        std::sort(sources.begin(), sources.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [used, e] : sources) {
            if (sourceHeld_ <= kDefaultSourceBudget / 2) break;
            sourceHeld_ -= bytesOf(e->source->w, e->source->h);
            e->source.reset();  // a load resizing it keeps it until done
        }
    }
    ++frame_;
    frameAt_ = secondsNow();
}

void PictureLibrary::dropYoungPieces() {
    // A window opening at a high frame rate is drawn at each of its sizes for a few frames, and
    // each of those sizes is kept once settled for a moment; none of them comes back once the
    // window has settled. Young pieces not drawn for a moment go, and the oldest drawn go first
    // beyond an eighth of the budget.
    std::vector<std::pair<uint64_t, const PieceKey*>> young;
    size_t youngBytes = 0;
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        Piece& p = it->second;
        if (!p.image || !p.young() || p.used == frame_) {
            ++it;
            continue;
        }
        const size_t bytes = bytesOf(p.image->width(), p.image->height());
        if (p.used + kMomentFrames < frame_) {
            held_ -= bytes;
            it = pieces_.erase(it);
            continue;
        }
        youngBytes += bytes;
        young.emplace_back(p.used, &it->first);
        ++it;
    }
    if (youngBytes <= budget_ / 8) return;
    std::sort(young.begin(), young.end());
    for (const auto& [used, key] : young) {
        if (youngBytes <= budget_ / 8) break;
        auto it = pieces_.find(*key);
        const size_t bytes = bytesOf(it->second.image->width(), it->second.image->height());
        youngBytes -= bytes;
        held_ -= bytes;
        pieces_.erase(it);
    }
}

void PictureLibrary::trim() {
    // Oldest first, never what the frame just drawn used; down to nine tenths of the budget.
    struct Candidate {
        uint64_t used;
        Entry* entry;  // a made image of this entry, or null for a piece
        size_t index;
        PieceKey piece;
    };
    std::vector<Candidate> all;
    for (auto& [name, e] : entries_)
        for (size_t i = 0; i < e.made.size(); ++i)
            if (e.made[i].image && e.made[i].used < frame_) all.push_back({e.made[i].used, &e, i, {}});
    for (auto& [key, p] : pieces_)
        if (p.image && p.used < frame_) all.push_back({p.used, nullptr, 0, key});
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.used < b.used; });
    std::vector<std::pair<Entry*, size_t>> gone;
    for (const Candidate& c : all) {
        if (held_ <= budget_ / 10 * 9) break;
        if (c.entry) {
            PixelImage* image = c.entry->made[c.index].image.get();
            if (!image) continue;
            held_ -= bytesOf(image->width(), image->height());
            dropPiecesOf(image);
            c.entry->made[c.index].image.reset();
            gone.emplace_back(c.entry, c.index);
        } else if (auto it = pieces_.find(c.piece); it != pieces_.end() && it->second.image) {
            held_ -= bytesOf(it->second.image->width(), it->second.image->height());
            pieces_.erase(it);
        }
    }
    // An image dropped is made again when next asked for (the entry's record of it goes too).
    for (auto& [entry, index] : gone) entry->made[index].used = 0;
    for (auto& [name, e] : entries_) std::erase_if(e.made, [](const Made& m) { return !m.image && m.used == 0; });
}

}  // namespace eng
