#pragma once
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

// Renders UTF-8 texts with SDL_ttf into white images (the painter tints them) and keeps them while
// they are in use; fonts are opened once per pixel size and weight. `keepPixels` as for pictures.
class TextRenderer {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    explicit TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile = kDefaultFont,
                          bool keepPixels = false);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Rendered {
        PixelImage* image = nullptr;
        int w = 0, h = 0;
    };
    // wrapWidth 0: lines break only at '\n'. hAlign: 0 left, 1 centre, 2 right (between lines).
    Rendered render(const std::string& text, int pixelSize, bool bold, int wrapWidth, int hAlign);
    // Drops textures not used for a while; call once per drawn frame.
    void endFrame();
    bool ready() const { return ready_; }
    size_t cachedCount() const { return cache_.size(); }

  private:
    TTF_Font* font(int pixelSize, bool bold);
    struct Entry {
        std::unique_ptr<PixelImage> image;
        Rendered r;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    bool keepPixels_;
    bool ready_ = false;
    bool reported_ = false;
    uint64_t frame_ = 0;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool, int, int>, Entry> cache_;
};

}  // namespace eng
