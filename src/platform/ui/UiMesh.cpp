/*
 * Builds the mesh afresh at each paint, multiplies its vertex colours by drawColor and hands it
 * over for mapping to the screen.
 */
#include "platform/ui/UiMesh.h"

#include "platform/render/ArtCatalog.h"

namespace eng {

void UiMesh::paint(const UiPaintContext& ctx) {
    Mesh m;
    buildMesh(m);
    if (m.indices.empty()) return;
    Color t = drawColor();
    for (auto& v : m.vertices) v.color = {v.color.r * t.r, v.color.g * t.g, v.color.b * t.b, v.color.a * t.a};
    Picture tex = meshTexture();
    ctx.paintMesh(tex, std::move(m), ArtCatalog::shared().pixelSize(tex));
}

}  // namespace eng
