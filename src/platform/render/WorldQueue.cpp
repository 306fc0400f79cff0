/*
 * Collects sprites, meshes and lines as one kind of item, a mesh with a picture, then sorts and
 * paints them in a single flush that leaves the queue empty.
 */
#include "platform/render/WorldQueue.h"

#include <algorithm>
#include <cmath>

namespace eng {

void WorldQueue::sprite(DrawSpace space, int order, const SpriteDraw& s) {
    // Scales the drawn part up to the whole picture: a sprite 1 unit wide showing uv.w = 0.25
    // gives 4. The floor avoids dividing by zero.
    Item it{space,
            order,
            s.picture,
            {},
            {std::fabs(s.size.x) / std::max(s.uv.w, 1e-4f), std::fabs(s.size.y) / std::max(s.uv.h, 1e-4f)}};
    it.mesh.addQuad(spriteCorners(space, s));
    items_.push_back(std::move(it));
}

void WorldQueue::geometry(DrawSpace space, int order, const Picture& texture,
                          std::vector<DrawVertex> vertices, std::vector<int> indices) {
    Item it{space, order, texture, {std::move(vertices), std::move(indices)}, {}};
    items_.push_back(std::move(it));
}

void WorldQueue::line(DrawSpace space, int order, std::vector<Vec2> points, float width, Color color) {
    items_.push_back({space, order, {}, lineMesh(points, width, color), {}});
}

void WorldQueue::flush(Painter& painter, const std::function<Vec2(Vec2)>& toPixels, float pixelsPerUnit) {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // World items are painted before all others, whatever their order.
        if (a.space != b.space) return a.space == DrawSpace::World;
        return a.order < b.order;
    });
    for (auto& it : items_) {
        Vec2 hint = it.drawnSize;
        if (it.space == DrawSpace::World) {
            // Converts the queued vertices in place, which is harmless because the items are
            // dropped afterwards.
            for (auto& v : it.mesh.vertices) v.position = toPixels(v.position);
            hint = hint * pixelsPerUnit;
        }
        painter.mesh(it.picture, it.mesh.vertices, it.mesh.indices, hint);
    }
    items_.clear();
}

}  // namespace eng
