/*
 * Sells and equips skins and exchanges gems for coins, working directly on the static profile in
 * Qel_GlobalData. A tap on a skin enters through SelectedSkin, which toggles wearing an owned skin
 * or opens the preview of one not yet owned. Both purchase operations look up a price and meet in
 * Buy. Card visuals change only for the cards an action touches, while the two balances are copied
 * to their texts in every update.
 */
#include "menus/Qel_Shop_Manager.h"

#include <string>

#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "profile/Qel_GlobalData.h"

using Profile = Qel_GlobalData;

ENG_REGISTER(Qel_Shop_Manager)
ENG_REGISTER(GetAdd)

namespace {
// The use button's label (a text catalogue key) on the worn card and on the other owned cards.
constexpr const char* kWornLabel = "shop.wearing";
constexpr const char* kOwnedLabel = "shop.wear";

void show(eng::Object* o, bool on) {
    if (o) o->setActive(on);
}
// Follows child indexes downwards: {0, 2, 1} means child 0, then its child 2, then that one's
// child 1. Once a step yields null the rest of the path stays null.
eng::Object* childAt(eng::Object* o, std::initializer_list<size_t> path) {
    for (size_t i : path) o = o ? o->child(i) : nullptr;
    return o;
}
}  // namespace

void Qel_Shop_Manager::describe(eng::TypeBuilder<Qel_Shop_Manager>& b) {
    using S = Qel_Shop_Manager;
    b.field("ShopWindow", &S::ShopWindow)
        .field("ButtonSelectedImage", &S::ButtonSelectedImage)
        .field("ConfimSkin", &S::ConfimSkin)
        .field("SkinsCases", &S::SkinsCases)
        .field("Coin", &S::Coin)
        .field("Gems", &S::Gems)
        .field("numberSelectedSkin", &S::numberSelectedSkin)
        .operation("SelectWindow", &S::SelectWindow)
        .operation("SelectedSkin", &S::SelectedSkin)
        .operation("BuySkinCoin", &S::BuySkinCoin)
        .operation("BuySkinGems", &S::BuySkinGems)
        .operation("ClosePriew", &S::ClosePriew)
        .operation("BuyCoinInGems", &S::BuyCoinInGems)
        .operation("ASGetAdd", &S::ASGetAdd);
}

// A card's position in SkinsCases is its skin number, and its parts are found by fixed child
// positions. Reordering the children of a card in the scene breaks these paths.
void Qel_Shop_Manager::FindCards() {
    cards_.assign(SkinsCases.size(), Card{});
    for (size_t i = 0; i < SkinsCases.size(); ++i) {
        eng::Object* card = SkinsCases[i].get();
        Card& c = cards_[i];
        c.worn = childAt(card, {1});
        c.lock = childAt(card, {0, 3});
        c.price = childAt(card, {0, 2, 0});
        c.use = childAt(card, {0, 2, 1});
        if (c.use) c.useLabel = c.use->getComponentInChildren<eng::Text>(true);
    }
}

// Returns null for a number without a card, including -1, the value for no skin worn, so callers
// need no range check of their own.
Qel_Shop_Manager::Card* Qel_Shop_Manager::CardOf(int number) {
    if (number < 0 || number >= static_cast<int>(cards_.size())) return nullptr;
    return &cards_[static_cast<size_t>(number)];
}

void Qel_Shop_Manager::SetLabel(int number, const char* label) {
    if (auto* c = CardOf(number); c && c->useLabel) c->useLabel->setKey(label);
}

// The cards are drawn once, from the profile as the shop first opens.
void Qel_Shop_Manager::start() {
    FindCards();
    const int worn = Profile::SelectedSkin;
    if (auto* c = CardOf(worn)) {
        show(c->worn, true);
        SetLabel(worn, kWornLabel);
    }
    // Runs over the skins rather than the cards; CardOf skips skins for which the scene has no
    // card.
    for (int i = 0; i < kSkins; ++i) {
        if (Profile::isOpenedSkins[static_cast<size_t>(i)] != 1) continue;
        if (auto* c = CardOf(i)) {
            show(c->lock, false);
            show(c->price, false);
            show(c->use, true);
            if (i != worn) SetLabel(i, kOwnedLabel);
        }
    }
}

void Qel_Shop_Manager::update() {
    if (Coin) Coin->text = std::to_string(Profile::Coin);
    if (Gems) Gems->text = std::to_string(Profile::Diamond);
}

void Qel_Shop_Manager::SelectWindow(int number) {
    for (auto& tab : ShopWindow)
        if (tab) tab->setActive(false);
    for (auto& highlight : ButtonSelectedImage)
        if (highlight) highlight->color = eng::Color::clear();
    // The clearing above has already run, so a negative number leaves every tab hidden and every
    // highlight clear.
    if (number < 0) return;
    const auto n = static_cast<size_t>(number);
    if (n < ShopWindow.size() && ShopWindow[n]) ShopWindow[n]->setActive(true);
    if (n < ButtonSelectedImage.size() && ButtonSelectedImage[n]) ButtonSelectedImage[n]->color = eng::Color::white();
}

void Qel_Shop_Manager::SelectedSkin(int number) {
    if (number < 0 || number >= kSkins) return;
    if (Profile::isOpenedSkins[static_cast<size_t>(number)] == 1) {
        ChoosingAPurchasedSkin(number);
        return;
    }
    if (!ConfimSkin) return;
    ConfimSkin->setActive(true);
    show(ConfimSkin->child(static_cast<size_t>(number)), true);
    // Remembered so that ClosePriew can hide this same child; otherwise it would still be active
    // when the next preview opens.
    numberSelectedSkin = number;
}

void Qel_Shop_Manager::ChoosingAPurchasedSkin(int number) {
    if (number < 0 || number >= kSkins) return;
    const int previous = Profile::SelectedSkin;
    for (auto& c : cards_) show(c.worn, false);
    // Choosing the worn skin takes it off. With skin 3 worn, choosing 3 hides its mark and stores
    // -1; choosing 3 again finds -1 as the previous skin and puts it back on.
    if (number == previous) {
        for (int i = 0; i < static_cast<int>(cards_.size()); ++i) SetLabel(i, kOwnedLabel);
        number = -1;
    } else {
        if (auto* c = CardOf(number)) {
            show(c->worn, true);
            show(c->lock, false);
            show(c->price, false);
            show(c->use, true);
            SetLabel(number, kWornLabel);
        }
        if (previous != -1) SetLabel(previous, kOwnedLabel);
    }
    Profile::Write(Profile::SelectedSkin, number);
}

// Wears the skin first, then pays, marks it owned and closes the preview.
void Qel_Shop_Manager::Buy(int number, int price, int& balance) {
    // A balance equal to the price is enough and ends at 0. A refused purchase returns before
    // anything is written and leaves the preview open.
    if (balance < price) return;
    // Lives until the function returns, so the worn skin written by ChoosingAPurchasedSkin, the
    // payment and the ownership mark all fall within its scope. The balance is a reference to the
    // profile's own coin or gem field, which lets one function serve both currencies.
    Profile::Transaction whole;
    ChoosingAPurchasedSkin(number);
    Profile::Write(balance, balance - price);
    Profile::Write(Profile::isOpenedSkins, number, 1);
    ClosePriew();
}

void Qel_Shop_Manager::BuySkinCoin(int number) {
    if (number < 0 || number >= static_cast<int>(kCoinPrice.size())) return;
    Buy(number, kCoinPrice[static_cast<size_t>(number)], Profile::Coin);
}

void Qel_Shop_Manager::BuySkinGems(int number) {
    // The bound is kSkins, not the table's size, so kGemPrice must hold at least kSkins entries.
    if (number < 0 || number >= kSkins) return;
    Buy(number, kGemPrice[static_cast<size_t>(number)], Profile::Diamond);
}

void Qel_Shop_Manager::ClosePriew() {
    if (ConfimSkin) {
        // With no preview open the number is -1, which would turn into a huge index when cast to
        // size_t.
        if (numberSelectedSkin >= 0) show(ConfimSkin->child(static_cast<size_t>(numberSelectedSkin)), false);
        ConfimSkin->setActive(false);
    }
    numberSelectedSkin = -1;
}

void Qel_Shop_Manager::BuyCoinInGems(int number) {
    if (number < 0 || number >= static_cast<int>(kExchangeGems.size())) return;
    // The option number picks an amount of gems, and the coins follow from it at the single rate
    // kCoinsPerGem, so only the gem amounts are listed.
    const int gems = kExchangeGems[static_cast<size_t>(number)];
    if (Profile::Diamond < gems) return;
    Profile::Transaction whole;
    Profile::Add(Profile::Coin, kCoinsPerGem * gems);
    Profile::Write(Profile::Diamond, Profile::Diamond - gems);
}

void Qel_Shop_Manager::ASGetAdd(int num) {
    Profile::Add(Profile::Diamond, num);
}

// Offers the gem grant as an operation on a component of its own, usable without a
// Qel_Shop_Manager.
void GetAdd::describe(eng::TypeBuilder<GetAdd>& b) { b.operation("ASGetAdd", &GetAdd::ASGetAdd); }

// Stored like every other gem gain, so gems the player saw arrive are still there after the next
// menu load or a restart.
void GetAdd::ASGetAdd(int num) {
    Qel_GlobalData::Add(Qel_GlobalData::Diamond, num);
}
