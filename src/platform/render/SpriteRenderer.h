#pragma once
#include "platform/core/Component.h"
#include "platform/render/Draw.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace eng {

template <class T>
class TypeBuilder;

// A picture in the world at its object's position, rotation and scale. Its size is `size` in world
// units, or the picture's pixel size at 100 pixels per unit when `size` is (0, 0); the pivot comes from
// the art catalogue. Higher `sortingOrder` draws on top.
class SpriteRenderer : public Component, public WorldDrawable {
    ENG_COMPONENT(SpriteRenderer)
  public:
    static constexpr float kPixelsPerUnit = 100;

    Picture picture;
    Color color;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{0, 0};

    static void describe(TypeBuilder<SpriteRenderer>& b);

    Vec2 drawnSize() const;  // world units before the object's scale
    Vec2 pivot() const;      // fraction from the bottom left
    SpriteDraw spriteDraw() const;
    void drawWorld(DrawQueue& queue) override;
};

}  // namespace eng
