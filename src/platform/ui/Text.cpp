#include "platform/ui/Text.h"

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"

namespace eng {

ENG_REGISTER(Text)

void Text::describe(TypeBuilder<Text>& b) {
    b.inherit<UiGraphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap);
}

TextAlign parseTextAlign(const std::string& name) {
    TextAlign a;
    auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
    if (has("left"))
        a.horizontal = 0;
    else if (has("right"))
        a.horizontal = 2;
    if (has("upper") || has("top"))
        a.vertical = 0;
    else if (has("lower") || has("bottom"))
        a.vertical = 2;
    return a;
}

void Text::paint(const UiPaintContext& ctx) {
    Color c = drawColor();
    if (text.empty() || c.a <= 0 || fontSize <= 0) return;
    Rect r = uiLocalRect(object());
    TextDraw t;
    t.text = text;
    t.fontSize = static_cast<float>(fontSize);
    t.color = c;
    t.bold = bold;
    t.wrap = wrap;
    t.align = parseTextAlign(alignment);
    t.boxSize = {r.w, r.h};
    t.topLeft = ctx.toPixels({r.x, r.y + r.h});
    t.topRight = ctx.toPixels({r.x + r.w, r.y + r.h});
    t.bottomLeft = ctx.toPixels({r.x, r.y});
    t.settling = ctx.settling;
    ctx.painter.text(t);
}

}  // namespace eng
