#pragma once
#include <optional>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/PixelCanvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_FRect;

namespace eng {

class PictureLibrary;
class PixelImage;
class TextRenderer;
struct QuadCopy;

// Paints through an SDL renderer: meshes with SDL_RenderGeometry, texts from the text renderer,
// clipping with SDL_RenderSetClipRect. Given the surface a software renderer draws into, fills and
// copies of rectangles go straight into it instead (much faster than the renderer's own copies);
// the renderer's queue is flushed first whenever it holds something, so the order stays.
class SdlPainter : public Painter {
  public:
    SdlPainter(SDL_Renderer* renderer, PictureLibrary& pictures, TextRenderer& texts,
               SDL_Surface* direct = nullptr);
    ~SdlPainter() override;

    void clear(Color background) override;
    void mesh(const Picture& picture, const std::vector<DrawVertex>& vertices,
              const std::vector<int>& indices, Vec2 drawnPixels) override;
    void text(const TextDraw& t) override;
    void pushClip(Rect windowPixels) override;
    void popClip() override;

    // Whether fills and copies go straight into the window's surface (a software renderer).
    bool drawsDirect() const { return direct_.has_value(); }
    // Before any drawing: paints nothing outside `r` (window pixels), the clear included, so a frame
    // can be painted over the last one where it differs.
    void limitTo(Rect r);
    // From now on paints nothing: only has the pictures, pieces and texts it is asked for made, as
    // drawing them would (to prepare what a hidden window will draw).
    void prepareOnly() { prepareOnly_ = true; }

  private:
    void applyClip();
    // Axis-aligned quads go through the renderer's copy path, much faster in software.
    bool copyQuad(PixelImage* image, const DrawVertex* v, const int* indices, Color color);
    void copy(PixelImage* image, const SDL_FRect& dst, float u0, float u1, float w0, float w1, int flip,
              Color color);
    // A mesh of plain rectangles (a nine-sliced panel) drawn as copies, when drawing straight into the
    // surface; false (nothing drawn) for any other mesh.
    bool copyQuads(const Picture& picture, const std::vector<DrawVertex>& vertices,
                   const std::vector<int>& indices, Vec2 drawnPixels);
    // A mesh of turned rectangles (limbs) drawn straight into the surface; false (nothing drawn) for
    // any other mesh.
    bool copyParallelograms(const Picture& picture, const std::vector<DrawVertex>& vertices,
                            const std::vector<int>& indices, Vec2 drawnPixels);
    // Before drawing straight into the surface: what the renderer still holds goes first.
    void settle();
    // A clear asked for and not carried out yet is carried out now.
    void clearNow();
    SDL_Renderer* renderer_;
    PictureLibrary& pictures_;
    TextRenderer& texts_;
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
    std::optional<PixelCanvas> direct_;
    std::vector<QuadCopy> quads_;
    std::optional<PixelTint> pendingClear_;
    std::optional<PixelRect> limit_;
    bool queued_ = false;  // the renderer holds drawing not yet carried out
    bool prepareOnly_ = false;
};

}  // namespace eng
