#pragma once
#include <string>
#include <vector>

#include "platform/render/Draw.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace eng {

// How a text sits in its box: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 middle, 2 bottom.
struct TextAlign {
    int horizontal = 1;
    int vertical = 1;
    bool operator==(const TextAlign&) const = default;
};

// "upper-left", "middle-center", "lower-right", also "center", "left", "top"...; unknown: centred.
TextAlign parseTextAlign(const std::string& name);

// One text to draw, fitted into a box given by its corners on the screen.
struct TextDraw {
    std::string text;     // UTF-8, '\n' breaks lines
    float fontSize = 24;  // in box units
    Color color;
    bool bold = false;
    bool wrap = true;  // break lines at the box width
    TextAlign align;
    Vec2 boxSize;                        // the box in its own units (canvas pixels)
    Vec2 topLeft, topRight, bottomLeft;  // the box's corners in window pixels
    // How much larger the box will be once the animations on its window end: the text is set at that
    // size and drawn scaled meanwhile, so it is not set again at every size of the animation.
    float settling = 1;
};

// The drawing surface of one frame, in window pixels with the origin at the top left. The window
// backend paints through SDL; tests record the calls. Everything is drawn in call order.
class Painter {
  public:
    virtual ~Painter() = default;
    virtual void clear(Color background) = 0;
    // Triangles; uv are fractions of the picture (an empty picture fills with the vertex colours).
    // `drawnPixels` is about how large the whole picture appears, to load vector art at a fitting size.
    virtual void mesh(const Picture& picture, const std::vector<DrawVertex>& vertices,
                      const std::vector<int>& indices, Vec2 drawnPixels) = 0;
    virtual void text(const TextDraw& t) = 0;
    // Limits drawing to a rectangle (intersected with the current limit) until the matching pop.
    virtual void pushClip(Rect windowPixels) = 0;
    virtual void popClip() = 0;
};

}  // namespace eng
