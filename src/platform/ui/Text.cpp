/*
 * Draws a text component whose words come from `text` or from a catalogue entry. `keyVersion_`
 * holds the catalogue version the words were taken from; while it matches, `text` serves as the
 * cache and no lookup is made. Painting refreshes that cache first, whereas painting ahead works
 * the words out without storing them.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextCatalog.h"

namespace eng {

ENG_REGISTER(Text)

void Text::describe(TypeBuilder<Text>& b) {
    b.inherit<UiGraphic>()
        .field("text", &Text::text)
        .field("key", &Text::key)
        .field("keyValue", &Text::keyValue)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap);
}

// Looks for words anywhere in the name: "upper-left" sets both axes to 0, while "middle-center"
// matches nothing and keeps the defaults of TextAlign.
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

void Text::awake() { refreshFromKey(); }

void Text::setKey(std::string k, std::string value) {
    key = std::move(k);
    keyValue = std::move(value);
    // Catalogue versions start at 1 and grow, so 0 matches none and forces a lookup of the new
    // key.
    keyVersion_ = 0;
    refreshFromKey();
}

void Text::refreshFromKey() {
    if (key.empty()) return;
    const auto& catalog = engine().texts();
    if (keyVersion_ == catalog.version()) return;
    // Must come before the version is stored: shownText compares the two and would otherwise
    // return the old words.
    text = shownText();
    keyVersion_ = catalog.version();
}

std::string Text::shownText() const {
    if (key.empty() || keyVersion_ == engine().texts().version()) return text;
    return keyValue.empty() ? engine().texts().text(key) : trf(key, keyValue);
}

void Text::paint(const UiPaintContext& ctx) {
    refreshFromKey();
    paintText(ctx, text);
}

void Text::paintAhead(const UiPaintContext& ctx) {
    paintText(ctx, shownText());
}

void Text::paintText(const UiPaintContext& ctx, const std::string& words) const {
    Color c = drawColor();
    if (words.empty() || c.a <= 0 || fontSize <= 0) return;
    Rect r = uiLocalRect(object());
    TextDraw t;
    t.text = words;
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
