#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureDiskCache.h"
#include "platform/render/PictureWorkers.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class ArtCatalog;
struct ArtInfo;
class PixelImage;
struct PixelRect;

// Pictures by name for one SDL renderer. A picture is made (vector art rasterised, bitmaps resized from
// their decoded pixels, which stay in memory for a while) at the pixel size it is drawn at, so drawing it
// is a plain copy; mirrored drawings get their own mirrored image. A size within two pixels of one already
// made is served by that one. A picture of one flat colour is a 1x1 image the painter fills with. A picture
// seen at many sizes (one that zooms) falls back to sizes in steps of powers of two of its nominal size.
//
// With `keepPixels` the pixels stay for drawing straight into the window and textures are made only when
// the renderer needs one; otherwise only the texture is kept. Stretched pieces of pictures (a nine-sliced
// panel's centre and edges) are kept at the size they are drawn at once they are drawn at it twice.
// Everything is bounded: the least recently drawn goes first once the budget is spent, never a picture
// drawn in the current frame. Vector rasterisations are kept on disk between runs (see PictureDiskCache).
// A picture that cannot be found or read gives null (the painter then draws a magenta box) and is
// reported once.
class PictureLibrary {
  public:
    enum Flip : int { kFlipNone = 0, kFlipX = 1, kFlipY = 2 };
    static constexpr size_t kDefaultBudget = 24u << 20;        // made images and pieces
    static constexpr size_t kDefaultSourceBudget = 8u << 20;   // decoded bitmaps

    // `cacheDir` empty: no disk cache.
    PictureLibrary(SDL_Renderer* renderer, const ArtCatalog& catalog,
                   std::filesystem::path cacheDir = defaultCacheDir(), bool keepPixels = false,
                   size_t budget = kDefaultBudget);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    PixelImage* image(const Picture& picture, Vec2 drawnPixels = {}, int flip = kFlipNone);
    // The part `src` of `image` stretched (and mirrored) to w x h, when it has been asked for at that size
    // before; null the first time (the caller stretches it itself), so a size seen only once, as in an
    // animation, is never kept.
    PixelImage* piece(const PixelImage& image, const PixelRect& src, int w, int h, bool flipX, bool flipY);
    // Whether a picture or piece made in the background is ready to be drawn in place of its stand-in
    // (the window paints the next frame in full then, even if nothing else changed).
    bool loadsArrived() const;
    // Ends a frame: what was not drawn in it may be dropped from now on, if the budget asks for it.
    void endFrame();
    // Whether pictures and pieces are made in the background (and drawn a few frames late, a stand-in
    // meanwhile), so no frame waits for a file, a decode or a stretch; off, everything is made in the
    // frame that asks for it (screenshots).
    void loadInBackground(bool on) { background_ = on; }
    // The budget for a window of w x h pixels: a larger window draws larger pictures.
    void fitBudgetTo(int w, int h) {
        budget_ = std::max(kDefaultBudget, static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 24);
    }

    size_t cachedCount() const;      // images made and kept (pieces not counted)
    size_t bytesHeld() const { return held_; }
    size_t decodes() const { return decodes_; }  // bitmap files decoded and vector files rasterised
    // How many times a stand-in was given, or a piece was not ready, so far.
    size_t misses() const { return misses_; }
    const PictureDiskCache& diskCache() const { return disk_; }

    // The size step for a drawing of `drawn` pixels of a picture whose nominal size is `nominal`.
    static float sizeStep(Vec2 nominal, Vec2 drawn);
    // $XDG_CACHE_HOME/redazev/pictures, else ~/.cache/redazev/pictures; empty when neither is known.
    static std::filesystem::path defaultCacheDir();

  private:
    struct Made {
        int w, h, flip;
        std::unique_ptr<PixelImage> image;  // null: it could not be made
        uint64_t used;
    };
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    using SharedSurface = std::shared_ptr<SDL_Surface>;  // freed with SDL_FreeSurface
    // What is known of one picture.
    struct Entry {
        std::vector<Made> made;
        std::optional<uint32_t> flat;  // ARGB, once known to be one colour
        bool probed = false;           // whether it was checked for being one colour
        std::unique_ptr<PixelImage> flatImage;
        SharedSurface source;  // a bitmap's decoded pixels (shared with the loads resizing them)
        uint64_t sourceUsed = 0;
        size_t exactSizes = 0;
    };
    using PieceKey = std::tuple<const PixelImage*, int, int, int, int, int, int, int>;
    struct PieceJob;
    struct Piece {
        std::unique_ptr<PixelImage> image;  // null until asked for a second time
        uint64_t used;
        std::shared_ptr<PieceJob> job;  // being made in the background
        double seenAt;                  // when it was first asked for (steady clock, seconds)
        double usedAt;                  // when it was last asked for
        uint64_t made = 0;              // the frame its image came in
        double madeAt = 0;
        bool young() const { return used - made < kMomentFrames || usedAt - madeAt < kMomentSeconds; }
    };
    // A piece drawn over fewer frames or less time than these (a step of a window's opening, at any
    // frame rate) is young: young pieces not drawn lately go first and soon, whatever the budget, so
    // an animation's sizes never fill it.
    static constexpr uint64_t kMomentFrames = 30;
    static constexpr double kMomentSeconds = 0.25;
    void dropYoungPieces();

    using LoadKey = std::tuple<std::string, int, int, int>;  // name, width, height, flip
    struct Loading;
    void startLoad(const LoadKey& key, const ArtInfo& info, bool vector, SharedSurface source);
    PixelImage* finishLoad(Entry& e, std::map<LoadKey, std::shared_ptr<Loading>>::iterator it);
    bool threadedLoads() const { return background_ && workers_.threaded(); }
    // Whether the file's facts (content hash, shapes, flat colour) are known; if not, with threaded
    // loads they are worked out in the background and this says false until they are.
    bool knowFacts(const std::filesystem::path& file, bool vector, Vec2 nominal);
    PixelImage* startPiece(Piece& p, const PixelImage& image, const PixelRect& src, int w, int h, bool flipX,
                           bool flipY);
    void collectPieces();
    PixelImage* standIn(Entry& e, int flip);
    PixelImage* flatImage(Entry& e);
    std::unique_ptr<PixelImage> dotImage(uint32_t colour);  // 1x1, drawn as a fill
    SDL_Surface* makeSurface(const std::string& name, Entry& e, int w, int h, bool vector);
    SDL_Surface* bitmap(const std::string& name, Entry& e, int w, int h);
    SDL_Surface* rasterise(const std::string& name, int w, int h, const std::filesystem::path& file);
    void probeFlat(const std::string& name, Entry& e, bool vector);
    std::unique_ptr<PixelImage> makeImage(SDL_Surface* surface, int flip);
    uint64_t contentHash(const std::filesystem::path& file);
    struct FileFacts;
    // Reads and hashes the file; with `disk`, also finds whether an SVG is one flat colour.
    static FileFacts readFacts(PictureDiskCache* disk, const std::filesystem::path& file, bool vector, Vec2 nominal);
    bool report(const std::string& name, const std::string& why);
    void trim();
    void dropPiecesOf(const PixelImage* image);

    SDL_Renderer* renderer_;
    const ArtCatalog& catalog_;
    PictureDiskCache disk_;
    bool keepPixels_;
    size_t budget_;
    uint64_t frame_ = 1;
    size_t held_ = 0;        // bytes of made images and pieces
    size_t sourceHeld_ = 0;  // bytes of decoded bitmaps
    size_t decodes_ = 0;
    size_t misses_ = 0;
    size_t madeThisFrame_ = 0;  // pixels of pieces made in this frame
    double frameAt_;            // when the frame began (steady clock, seconds)
    // A piece is made in the background once its size has been drawn this long: the passing sizes
    // of an opening window drawn at hundreds of frames a second are not.
    static constexpr double kPieceSettledSeconds = 0.05;
    // What is being made for a picture not asked for since is dropped after a couple of frames and
    // this long (hidden windows are painted ahead only now and then).
    static constexpr double kForgetSeconds = 0.1;
    static constexpr size_t kPiecePixelsPerFrame = 400000;
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<PieceKey, Piece> pieces_;
    struct FileFacts {
        uint64_t hash = 0;
        int shapes = 0;                // drawing elements of an SVG
        bool probed = false;           // whether `flat` was worked out with the rest
        std::optional<uint32_t> flat;  // an SVG of one colour throughout
    };
    struct FactsJob;
    std::map<std::filesystem::path, FileFacts> files_;
    std::map<std::filesystem::path, std::shared_ptr<FactsJob>> factsJobs_;
    std::vector<PieceKey> piecesMaking_;
    bool piecesArrived_ = false;  // pieces made in the background were taken in at the last frame's end
    std::set<std::string> reported_;
    std::unique_ptr<PixelImage> nothing_;  // a clear dot, where a picture is still loading
    std::map<LoadKey, std::shared_ptr<Loading>> loading_;
    bool background_ = true;
    PictureWorkers workers_;  // last: its threads stop before anything they use goes
};

}  // namespace eng
