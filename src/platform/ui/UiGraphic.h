#pragma once
#include "platform/core/Component.h"
#include "platform/render/DrawGeometry.h"
#include "platform/core/Math.h"
#include "platform/render/Painter.h"

namespace eng {

class Canvas;
class Object;

// What a graphic needs while it paints: the painter and the mapping from its own space to the screen.
struct UiPaintContext {
    Painter& painter;
    Canvas& canvas;
    Object& object;
    float settling = 1;  // how much larger the object will be drawn once the animations above it end
    Vec2 toPixels(Vec2 local) const;
    float pixelScale() const;  // screen pixels per unit of the object's own space
    // Maps a mesh in the object's space to the screen and paints it.
    void paintMesh(const Picture& picture, Mesh mesh, Vec2 localPictureSize) const;
};

// Base of the UI's visible parts (images, texts, built meshes): a colour and whether it takes part
// in pointer hit tests. A kind derived from it lists the base fields with inherit<UiGraphic>().
class UiGraphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

    template <class T, class B>
    static void describeFields(B& b) {
        b.template field<Color>("color", &UiGraphic::color)
            .template field<bool>("raycastTarget", &UiGraphic::raycastTarget);
    }

    virtual void paint(const UiPaintContext& ctx) = 0;
    // Paints as it will once shown, while it is still hidden, to have its pictures and texts made
    // ahead; changes nothing of the graphic. Kinds whose drawing is cheap to make draw nothing here.
    virtual void paintAhead(const UiPaintContext& ctx) { (void)ctx; }
    // Whether a point of the object's own space hits this graphic (default: inside its rectangle).
    virtual bool raycast(Vec2 local) const;
    // The colour to draw with: `color` tinted by a button on the same object.
    Color drawColor() const;
};

}  // namespace eng
