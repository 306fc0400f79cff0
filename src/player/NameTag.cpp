/*
 * Lays out a flag and a name as one centred label and shortens a name that is too wide. The layout
 * in lateUpdate runs only when the text differs from the one last shown, and its unlifted box is
 * what the tag board reads to work out the lift it hands back through SetLift.
 */
#include "player/NameTag.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "player/NameTagBoard.h"

void NameTag::describe(eng::TypeBuilder<NameTag>& b) {
    b.field("Name", &NameTag::Name)
        .field("Flag", &NameTag::Flag)
        .field("MaxWidth", &NameTag::MaxWidth)
        .field("Gap", &NameTag::Gap)
        .field("CharWidth", &NameTag::CharWidth)
        .field("Place", &NameTag::Place);
}
ENG_REGISTER(NameTag)

void NameTag::awake() {
    if (auto* rect = getComponent<eng::RectTransform>()) home_ = rect->anchoredPosition;
    if (Place) scene().system<NameTagBoard>().add(*this);
}

// Counted from home_, so repeated calls replace the lift rather than add up.
void NameTag::SetLift(float lift) {
    if (lift == lift_) return;
    lift_ = lift;
    if (auto* rect = getComponent<eng::RectTransform>()) rect->setAnchoredPosition({home_.x, home_.y + lift});
}

std::string NameTag::Shorten(const std::string& name, size_t maxChars) {
    if (eng::utf8Length(name) <= maxChars) return name;
    // Also keeps maxChars - 1 below from wrapping round.
    if (maxChars == 0) return "";
    return eng::utf8Truncate(name, maxChars - 1) + "\u2026";
}

void NameTag::lateUpdate() {
    if (!Name || Name->text == shown_) return;
    // With MaxWidth 60, font size 10 and CharWidth 0.6 a glyph is 6 and 10 characters fit, so a
    // 14-letter name becomes 9 letters and the ellipsis.
    const float glyph = std::max(1.f, CharWidth * static_cast<float>(Name->fontSize));
    const auto fits = static_cast<size_t>(std::max(1.f, MaxWidth / glyph));
    Name->text = Shorten(Name->text, fits);
    Name->wrap = false;
    shown_ = Name->text;
    const float nameW = std::min(MaxWidth, glyph * static_cast<float>(eng::utf8Length(shown_)));
    auto* nameRect = Name->getComponent<eng::RectTransform>();
    auto* flagRect = Flag ? Flag->getComponent<eng::RectTransform>() : nullptr;
    const float flagW = flagRect ? flagRect->size().x : 0.f;
    const float total = flagW + (flagRect ? Gap : 0.f) + nameW;
    if (!Place) return;
    // With a flag 12 wide, Gap 1.5 and a name of 60, total is 73.5 and left -36.75: the flag's
    // centre lands at -30.75 and the name's at 6.75.
    const float left = -total / 2;
    const float y = nameRect ? nameRect->anchoredPosition.y : 0.f;
    if (flagRect) flagRect->setAnchoredPosition({left + flagW / 2, flagRect->anchoredPosition.y});
    if (nameRect) {
        const float nameLeft = left + (flagRect ? flagW + Gap : 0.f);
        nameRect->setSize({nameW + glyph, nameRect->size().y});
        nameRect->setAnchoredPosition({nameLeft + nameW / 2, y});
    }
    // The box in the parent's space, at the tag's own place.
    const eng::Vec2 at = home_;
    const float h = std::max(nameRect ? nameRect->size().y : 0.f, flagRect ? flagRect->size().y : 0.f);
    box_ = {at.x + left, at.y + y - h / 2, total, h};
}
