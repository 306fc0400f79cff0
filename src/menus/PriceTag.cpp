/*
 * Compares the balance with the price each frame and recolours the price only when it crosses
 * between affordable and short. The shortfall measured there is kept for the tap handler, which
 * runs after the button's own operation may have changed the balance.
 */
#include "menus/PriceTag.h"

#include "menus/MenuNotice.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextCatalog.h"
#include "profile/Qel_GlobalData.h"

namespace {
const eng::Color kShortTint{0.55f, 0.55f, 0.58f, 0.85f};
}

void PriceTag::describe(eng::TypeBuilder<PriceTag>& b) {
    b.field("Amount", &PriceTag::Amount)
        .field("Currency", &PriceTag::Currency)
        .field("Tap", &PriceTag::Tap)
        .field("Look", &PriceTag::Look)
        .field("Label", &PriceTag::Label)
        .field("SayMissing", &PriceTag::SayMissing);
}
ENG_REGISTER(PriceTag)

int PriceTag::Balance() const { return Currency == "gems" ? Qel_GlobalData::Diamond : Qel_GlobalData::Coin; }

void PriceTag::start() {
    notice_ = scene().findComponent<MenuNotice>();
    if (!Tap) Tap = object().getComponent<eng::Button>();
    // The original colours must be taken before the first update(), which may already tint them.
    if (Look) lookColor_ = Look->color;
    if (Label) labelColor_ = Label->color;
    if (auto* button = Tap.get()) button->onClick.push_back([this] { Tapped(); });
    update();
}

void PriceTag::update() {
    const int balance = Balance();
    // With Amount 300 and a balance of 120 this is 180; an exact match gives 0 and counts as
    // affordable.
    shortBy_ = balance < Amount ? Amount - balance : 0;
    const int affordable = shortBy_ == 0 ? 1 : 0;
    if (affordable == shown_) return;
    shown_ = affordable;
    ShowAffordable(affordable == 1);
}

void PriceTag::ShowAffordable(bool on) {
    // Multiplies the remembered originals, never the colour on screen, so repeated changes do not
    // darken the price further.
    auto tint = [](eng::Color c) { return eng::Color{c.r * kShortTint.r, c.g * kShortTint.g, c.b * kShortTint.b, c.a * kShortTint.a}; };
    if (Look) Look->color = on ? lookColor_ : tint(lookColor_);
    if (Label) Label->color = on ? labelColor_ : tint(labelColor_);
}

// Runs after the button's own operation; the shortfall is the one measured before the tap.
void PriceTag::Tapped() {
    // A shortfall of 0 means the tap could pay, so there is nothing to say.
    if (!SayMissing || shortBy_ <= 0 || !object().activeInScene() || !notice_) return;
    notice_->Say(eng::trf(Currency == "gems" ? "common.price_missing_gems" : "common.price_missing_coins", shortBy_));
}
