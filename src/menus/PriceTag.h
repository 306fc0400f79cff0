#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng
class MenuNotice;

// A price the player reads at a glance: while the coins or gems on hand fall short of `Amount`, the
// price's button and its words are greyed, and a tap on the button (which buys nothing then) says
// how much is missing. `Currency` is "coins" or "gems"; `Tap` is the button whose taps it answers
// (its own object's when unset); a price hidden at the moment says nothing.
class PriceTag : public eng::Component {
    ENG_COMPONENT(PriceTag)
public:
    static void describe(eng::TypeBuilder<PriceTag>& b);

    int Amount = 0;
    std::string Currency = "coins";
    eng::Ref<eng::Button> Tap;
    eng::Ref<eng::Image> Look;   // greyed when short
    eng::Ref<eng::Text> Label;   // greyed when short
    bool SayMissing = true;

    // The coins or gems on hand for this price's currency.
    int Balance() const;
    bool Affordable() const { return Balance() >= Amount; }

    void start() override;
    void update() override;

private:
    void Tapped();
    void ShowAffordable(bool on);

    eng::Ref<MenuNotice> notice_;
    eng::Color lookColor_, labelColor_;
    int shown_ = -1;     // 1 affordable, 0 short, -1 not drawn yet
    int shortBy_ = 0;    // what was missing as the frame began, before any tap paid
};
