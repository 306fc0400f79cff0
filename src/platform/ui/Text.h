#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

namespace eng {

template <class T>
class TypeBuilder;

// A UTF-8 text in the object's rectangle: `fontSize` in canvas pixels, `alignment` one of
// "upper-left" ... "middle-center" ... "lower-right" (also "left", "center", "top"...), wrapped at the
// rectangle's width unless `wrap` is false. The font has Latin and CJK glyphs.
class Text : public UiGraphic {
    ENG_COMPONENT(Text)
  public:
    std::string text;
    int fontSize = 24;
    std::string alignment = "middle-center";
    bool bold = false;
    bool wrap = true;

    static void describe(TypeBuilder<Text>& b);
    void paint(const UiPaintContext& ctx) override;
};

}  // namespace eng
