#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class PixelImage;

// The font files: a Latin face (regular and bold) for texts of Latin letters, and a CJK face for
// any text with a CJK character in it (it has Latin letters too, so a mixed text stays one face).
struct FontSet {
    std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path latinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::filesystem::path cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // From `assets/data/fonts.json` ("latin", "latin_bold", "cjk"; a relative path is under the
    // assets); a missing file or entry keeps the default.
    static FontSet fromAssets(const std::filesystem::path& assetsDir);
};

// True when the text holds a character the Latin face lacks (CJK, kana, Hangul, full-width forms).
bool needsCjkFace(const std::string& text);

// Renders UTF-8 texts with SDL_ttf into white images (the painter tints them) and keeps them while
// they are in use; fonts are opened once per face, pixel size and weight. `keepPixels` as for pictures.
class TextRenderer {
  public:
    explicit TextRenderer(SDL_Renderer* renderer, FontSet fonts = {}, bool keepPixels = false);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Rendered {
        PixelImage* image = nullptr;
        int w = 0, h = 0;
    };
    // wrapWidth 0: lines break only at '\n'. hAlign: 0 left, 1 centre, 2 right (between lines).
    // A frame that has spent its share of time on new texts gets nothing for the rest (they are set
    // in the next frames, so a window full of new words does not make one long frame).
    Rendered render(const std::string& text, int pixelSize, bool bold, int wrapWidth, int hAlign);
    // Drops textures not used for a while (some seconds and some frames); call once per drawn frame.
    void endFrame();
    // Whether the last frame left texts for later: the next one should be painted in full.
    bool deferred() const { return deferredLast_; }
    size_t deferrals() const { return deferrals_; }  // texts left for later so far
    // Time spent setting new texts in this frame, and a lower share for the rest of it.
    double secondsThisFrame() const { return setSeconds_; }
    void limitFrameTo(double seconds) { frameShare_ = std::min(frameShare_, seconds); }
    // Off: every text is set in the frame that asks for it (screenshots).
    void spreadOverFrames(bool on) { spread_ = on; }
    bool ready() const { return ready_; }
    size_t cachedCount() const { return cache_.size(); }

  private:
    TTF_Font* font(int pixelSize, bool bold, bool cjk);
    TTF_Font* open(const std::filesystem::path& file, int pixelSize);
    struct Entry {
        std::unique_ptr<PixelImage> image;
        Rendered r;
        uint64_t lastUsed = 0;
        uint64_t lastUsedMs = 0;
    };
    SDL_Renderer* renderer_;
    FontSet fonts_;
    bool keepPixels_;
    bool ready_ = false;
    bool reported_ = false;
    uint64_t frame_ = 0;
    uint64_t nowMs_;  // the clock at the last frame's end
    bool spread_ = true;
    double setSeconds_ = 0;  // spent setting new texts in this frame
    double frameShare_;      // what this frame may spend
    bool deferredNow_ = false, deferredLast_ = false;
    size_t deferrals_ = 0;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> open_;
    std::map<std::tuple<std::string, int, bool, int, int>, Entry> cache_;
};

}  // namespace eng
