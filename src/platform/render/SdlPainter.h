#pragma once
#include <vector>

#include "platform/render/Painter.h"

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Texture;
struct SDL_FRect;

namespace eng {

class PictureLibrary;
class TextRenderer;

// Paints through an SDL renderer: meshes with SDL_RenderGeometry, texts from the text renderer,
// clipping with SDL_RenderSetClipRect.
class SdlPainter : public Painter {
  public:
    SdlPainter(SDL_Renderer* renderer, PictureLibrary& pictures, TextRenderer& texts);
    ~SdlPainter() override;

    void clear(Color background) override;
    void mesh(const Picture& picture, const std::vector<DrawVertex>& vertices,
              const std::vector<int>& indices, Vec2 drawnPixels) override;
    void text(const TextDraw& t) override;
    void pushClip(Rect windowPixels) override;
    void popClip() override;

  private:
    void applyClip();
    // Axis-aligned quads go through the renderer's copy path, much faster in software.
    bool copyQuad(SDL_Texture* tex, const DrawVertex* v, const int* indices, Color color);
    void copy(SDL_Texture* tex, const SDL_FRect& dst, float u0, float u1, float w0, float w1, int flip, Color color,
              bool opaque);
    SDL_Renderer* renderer_;
    PictureLibrary& pictures_;
    TextRenderer& texts_;
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace eng
