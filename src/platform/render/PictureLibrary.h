#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class ArtCatalog;
class PixelImage;

// Pictures by name for one SDL renderer. A picture is rasterised (vector art) or stretched (bitmaps)
// to the very pixel size it is drawn at, so drawing it is a plain copy; mirrored drawings get their own
// mirrored image. With `keepPixels` the pixels stay for drawing straight into the window and textures
// are made only when the renderer needs one; otherwise only the texture is kept. A picture seen at many sizes
// (one that zooms) falls back to sizes in steps of powers of two of its nominal size. Vector rasterisations
// are kept on disk between runs, keyed by the file's content and the size; a damaged or foreign cache file is
// ignored and replaced. A picture that cannot be found or read gives null (the painter then draws a magenta
// box) and is reported once.
class PictureLibrary {
  public:
    enum Flip : int { kFlipNone = 0, kFlipX = 1, kFlipY = 2 };

    // `cacheDir` empty: no disk cache.
    PictureLibrary(SDL_Renderer* renderer, const ArtCatalog& catalog,
                   std::filesystem::path cacheDir = defaultCacheDir(), bool keepPixels = false);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    PixelImage* image(const Picture& picture, Vec2 drawnPixels = {}, int flip = kFlipNone);
    size_t cachedCount() const { return images_.size(); }

    // The size step for a drawing of `drawn` pixels of a picture whose nominal size is `nominal`.
    static float sizeStep(Vec2 nominal, Vec2 drawn);
    // $XDG_CACHE_HOME/redazev/pictures, else ~/.cache/redazev/pictures; empty when neither is known.
    static std::filesystem::path defaultCacheDir();

  private:
    using Key = std::tuple<std::string, int, int, int>;  // name, width, height, flip
    SDL_Surface* rasterise(const std::string& name, int w, int h, const std::filesystem::path& file);
    SDL_Surface* loadSurface(const std::string& name, int w, int h, bool vector);
    std::unique_ptr<PixelImage> makeImage(SDL_Surface* surface, int flip);
    uint64_t contentHash(const std::filesystem::path& file);
    bool report(const std::string& name, const std::string& why);

    SDL_Renderer* renderer_;
    const ArtCatalog& catalog_;
    std::filesystem::path cacheDir_;
    bool keepPixels_;
    std::map<Key, std::unique_ptr<PixelImage>> images_;
    std::map<std::string, std::set<std::pair<int, int>>, std::less<>> sizesSeen_;
    std::map<std::filesystem::path, uint64_t> hashes_;
    std::set<std::string> reported_;
};

}  // namespace eng
