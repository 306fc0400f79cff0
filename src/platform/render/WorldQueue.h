#pragma once
#include <functional>
#include <vector>

#include "platform/render/Draw.h"
#include "platform/render/DrawGeometry.h"
#include "platform/render/Painter.h"

namespace eng {

// The draw queue of one pass: items are collected from drawables, then sorted by order (stable, so
// equal orders keep the order they were added in) and painted. World items go through `toPixels`;
// Screen items are already in window pixels.
class WorldQueue : public DrawQueue {
  public:
    void sprite(DrawSpace space, int order, const SpriteDraw& s) override;
    void geometry(DrawSpace space, int order, const Picture& texture, std::vector<DrawVertex> vertices,
                  std::vector<int> indices) override;
    void line(DrawSpace space, int order, std::vector<Vec2> points, float width, Color color) override;

    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    // Paints and empties the queue. `pixelsPerUnit` scales the size hints of world pictures.
    void flush(Painter& painter, const std::function<Vec2(Vec2)>& toPixels, float pixelsPerUnit);

  private:
    struct Item {
        DrawSpace space;
        int order;
        Picture picture;
        Mesh mesh;
        Vec2 drawnSize;  // of the whole picture, in the item's units
    };
    std::vector<Item> items_;
};

}  // namespace eng
