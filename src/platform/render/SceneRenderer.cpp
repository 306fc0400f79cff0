/*
 * Renders a frame in a fixed order: clear, world, then UI on top. One depth-first walk of the
 * object tree fills the queue and notes whether there is a canvas; the main camera then maps the
 * queue to pixels.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Draw.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/WorldQueue.h"

namespace eng {

namespace {
void collect(Object& o, DrawQueue& q, bool& hasCanvas) {
    // An inactive object hides its whole subtree, as the children are reached only from here.
    if (!o.activeSelf()) return;
    if (o.getComponent<Canvas>()) {
        hasCanvas = true;  // drawn by the UI, in its own order
        return;
    }
    for (auto& c : o.components())
        if (auto* d = componentCast<WorldDrawable>(c.get()); d && c->isActiveAndEnabled()) d->drawWorld(q);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* ch = o.child(i)) collect(*ch, q, hasCanvas);
}
}  // namespace

void renderScene(Scene& scene, Painter& painter) {
    Camera* cam = Camera::main(scene);
    painter.clear(cam ? cam->backgroundColor : Color::black());
    WorldQueue queue;
    bool hasCanvas = false;
    for (size_t i = 0; i < scene.root().childCount(); ++i)
        if (Object* o = scene.root().child(i)) collect(*o, queue, hasCanvas);
    // Without a camera world positions have no place on screen, so the queue is dropped; the UI is
    // still drawn.
    if (cam)
        queue.flush(
            painter, [cam](Vec2 p) { return cam->worldToPixels(p); }, cam->pixelsPerUnit());
    else
        queue.clear();
    if (hasCanvas || scene.findSystem<UiSystem>()) scene.system<UiSystem>().draw(painter);
}

}  // namespace eng
