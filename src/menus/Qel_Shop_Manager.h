#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The shop window: ten skins sold for coins or gems, worn or taken off once owned, and gems exchanged
// for coins. The worn skin is the profile's SelectedSkin, which dresses the fighter in the next match.
class Qel_Shop_Manager : public eng::Component {
    ENG_COMPONENT(Qel_Shop_Manager)
public:
    static void describe(eng::TypeBuilder<Qel_Shop_Manager>& b);

    static constexpr int kSkins = 10;
    static constexpr std::array<int, 5> kCoinPrice{800, 1600, 3000, 3800, 4200};
    static constexpr std::array<int, kSkins> kGemPrice{5, 6, 7, 8, 9, 35, 35, 35, 35, 35};
    static constexpr std::array<int, 4> kExchangeGems{5, 15, 25, 50};
    static constexpr int kCoinsPerGem = 100;

    std::vector<eng::Ref<eng::Object>> ShopWindow;         // tabs: 0 skins, 1 coins, 2 gems
    std::vector<eng::Ref<eng::Image>> ButtonSelectedImage;  // one highlight per tab button
    eng::Ref<eng::Object> ConfimSkin;                       // preview: one child per skin
    std::vector<eng::Ref<eng::Object>> SkinsCases;          // one card per skin
    eng::Ref<eng::Text> Coin, Gems;
    int numberSelectedSkin = -1;

    void start() override;
    void update() override;

    void SelectWindow(int number);
    void SelectedSkin(int number);
    void BuySkinCoin(int number);
    void BuySkinGems(int number);
    void ClosePriew();
    void BuyCoinInGems(int number);
    void ASGetAdd(int num);

    // Wears an owned skin, or takes it off when it is the one worn.
    void ChoosingAPurchasedSkin(int number);

private:
    // The parts of a card the shop changes, found once when the shop starts.
    struct Card {
        eng::Object* worn = nullptr;
        eng::Object* lock = nullptr;
        eng::Object* price = nullptr;
        eng::Object* use = nullptr;
        eng::Text* useLabel = nullptr;
    };
    void FindCards();
    Card* CardOf(int number);
    void SetLabel(int number, const char* label);
    void Buy(int number, int price, int& balance);

    std::vector<Card> cards_;
};

// A gem button outside the shop: adds the fixed number of gems set on the button.
class GetAdd : public eng::Component {
    ENG_COMPONENT(GetAdd)
public:
    static void describe(eng::TypeBuilder<GetAdd>& b);
    void ASGetAdd(int num);
};
