#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace eng {

// Where a draw item lives: world units through the camera, or canvas pixels of the UI.
enum class DrawSpace { World, Screen };

struct DrawVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

struct SpriteDraw {
    Picture picture;         // empty: a plain rectangle in `color`
    Vec2 position;           // where the pivot lands
    Vec2 size{1, 1};         // world units (World) or canvas pixels (Screen); negative flips
    float rotation = 0;      // degrees, counter-clockwise in world space
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom left (World) or top left (Screen)
    Color color;
    Rect uv{0, 0, 1, 1};  // part of the picture (texture sheets), fractions
};

// The renderer's queue for one frame. Drawables add to it; the backend sorts by order and draws.
class DrawQueue {
  public:
    virtual ~DrawQueue() = default;
    virtual void sprite(DrawSpace space, int order, const SpriteDraw& s) = 0;
    virtual void geometry(DrawSpace space, int order, const Picture& texture,
                          std::vector<DrawVertex> vertices, std::vector<int> indices) = 0;
    virtual void line(DrawSpace space, int order, std::vector<Vec2> points, float width, Color color) = 0;
};

// A component that draws itself in the world (sprites, lines, particles). The renderer calls it for
// every active and enabled drawable each drawn frame; nothing calls it when headless.
class WorldDrawable {
  public:
    virtual ~WorldDrawable() = default;
    virtual void drawWorld(DrawQueue& queue) = 0;
};

}  // namespace eng
