#pragma once
#include <string>

#include "platform/render/Picture.h"
#include "platform/ui/UiGraphic.h"

namespace eng {

template <class T>
class TypeBuilder;

// A picture (or a plain colour when `picture` is empty) filling the object's rectangle. The fill shows
// `fillAmount` (0..1) of it: "horizontal" from the left (fillOrigin 0) or right (1), "vertical" from
// the bottom (0) or top (1), "radial" around the centre starting at the bottom (0), right (1), top (2)
// or left (3), clockwise unless fillClockwise is false. preserveAspect fits the picture inside;
// coverAspect fills the rectangle with the picture at its own shape, cutting off what overflows
// (a backdrop that keeps its look at every window shape).
// With sliceBorder > 0 the picture is drawn nine-sliced (framed panels and buttons); of the fills only
// "horizontal" applies then, drawing the slices over the filled part, so a growing bar keeps round ends.
class Image : public UiGraphic {
    ENG_COMPONENT(Image)
  public:
    Picture picture;
    std::string fillMethod = "horizontal";
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool coverAspect = false;
    float sliceBorder = 0;  // > 0: nine-slice, corners of this many picture pixels keep their size

    static void describe(TypeBuilder<Image>& b);

    void paint(const UiPaintContext& ctx) override;
    void paintAhead(const UiPaintContext& ctx) override { paint(ctx); }
    // Resizes the rectangle to the picture's size in pixels.
    void setNativeSize();

    // The drawn part of `rect` (y up) with picture coordinates, as triangles in the same space.
    static Mesh fillMesh(Rect rect, Color color, const std::string& method, float amount, int origin,
                         bool clockwise);
    // Nine-slice of a picture of `pictureSize` pixels over `rect`, corners of `border` pixels.
    static Mesh slicedMesh(Rect rect, Color color, float border, Vec2 pictureSize);
    // The part of a nine-sliced picture's rectangle that a fill shows: only a horizontal fill narrows it.
    static Rect slicedFillRect(Rect rect, const std::string& method, float amount, int origin);
    Rect drawnRect() const;  // the rectangle, narrowed by preserveAspect
    // The rectangle of the picture's shape, centred on `rect`, that just covers it.
    static Rect coverRect(Rect rect, Vec2 pictureSize);
};

}  // namespace eng
