#pragma once
#include "platform/render/Picture.h"
#include "platform/ui/UiGraphic.h"

namespace eng {

// Base of a UI graphic that builds its own textured triangles each drawn frame, in the object's own
// space (canvas pixels, y up, origin at the pivot); uv are fractions of meshTexture() (origin top
// left). The vertex colours are tinted by the graphic's colour. Masks clip it like any graphic.
class UiMesh : public UiGraphic {
  public:
    virtual void buildMesh(Mesh& out) = 0;
    virtual Picture meshTexture() const { return {}; }
    void paint(const UiPaintContext& ctx) override;
};

}  // namespace eng
