#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/UiGraphic.h"

namespace eng {

template <class T>
class TypeBuilder;

// A UTF-8 text in the object's rectangle: `fontSize` in canvas pixels, `alignment` one of
// "upper-left" ... "middle-center" ... "lower-right" (also "left", "center", "top"...), wrapped at the
// rectangle's width unless `wrap` is false. With a `key`, the text is that entry of the text catalogue
// in the player's language (and follows a change of language), its "{}" filled with `keyValue`;
// without one, `text` is shown as set.
class Text : public UiGraphic {
    ENG_COMPONENT(Text)
  public:
    std::string text;
    std::string key;
    std::string keyValue;
    int fontSize = 24;
    std::string alignment = "middle-center";
    bool bold = false;
    bool wrap = true;

    static void describe(TypeBuilder<Text>& b);
    void awake() override;
    void paint(const UiPaintContext& ctx) override;
    void paintAhead(const UiPaintContext& ctx) override;
    // Shows the catalogue entry `k` (filled with `value`) from now on.
    void setKey(std::string k, std::string value = {});

    // Takes up the catalogue entry again if the language changed (drawing does it by itself).
    void refreshFromKey();

  private:
    // The words to show now: `text`, or the catalogue's entry when the key's words are newer.
    std::string shownText() const;
    void paintText(const UiPaintContext& ctx, const std::string& words) const;
    uint64_t keyVersion_ = 0;
};

}  // namespace eng
