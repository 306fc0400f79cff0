/*
 * Drives the skin shop inside a small scene built from JSON and checks what it does to the cards,
 * the preview, the in-memory profile and the store. A test first puts owned skins and balances
 * into the store or Qel_GlobalData, then calls open() to load the scene and run one frame, and
 * then calls the shop's public methods as taps would. The checks read the scene objects as well as
 * the saved values, because a purchase has to reach both.
 */
#include "menus/Qel_Shop_Manager.h"

#include "platform/core/Scene.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using nlohmann::json;
using profile_test::ProfileFixture;

json text(const std::string& name, const std::string& value = "") {
    return {{"name", name}, {"components", {{{"type", "Text"}, {"text", value}}}}};
}
json plain(const std::string& name, bool active = true) { return {{"name", name}, {"active", active}}; }

// A card as the shop reads it: child 0 holds the buttons (child 2: price, use) and the lock (child 3);
// child 1 is the worn marker.
json card(int i) {
    // Price and Lock start active, Use and Worn start inactive and the label reads "?", so a fresh
    // card looks unowned. A card can only pass as owned if the shop changed it.
    json buttons = {{"name", "Buttons"}, {"children", {plain("Price"), {{"name", "Use"}, {"active", false}, {"children", {text("Label", "?")}}}}}};
    json face = {{"name", "Face"}, {"children", {plain("Picture"), plain("Name"), buttons, plain("Lock")}}};
    return {{"name", "Card" + std::to_string(i)}, {"children", {face, plain("Worn", false)}}};
}

json shopScene() {
    json cards = json::array(), preview = json::array(), paths = json::array();
    // One index ties together card i, preview child Skin i and the i-th SkinsCases path, so the
    // valid skins here are 0 to 9.
    for (int i = 0; i < 10; ++i) {
        cards.push_back(card(i));
        preview.push_back(plain("Skin" + std::to_string(i), false));
        paths.push_back("Shop/Cards/Card" + std::to_string(i));
    }
    // The fields point at objects by scene path, so these strings must match the names given to
    // the children built below.
    json shop = {{"type", "Qel_Shop_Manager"},
                 {"ShopWindow", {"Shop/Skins", "Shop/Coins", "Shop/Gems"}},
                 {"ButtonSelectedImage", {"Shop/Tab0", "Shop/Tab1", "Shop/Tab2"}},
                 {"ConfimSkin", "Shop/Preview"},
                 {"SkinsCases", paths},
                 {"Coin", "Shop/Coin"},
                 {"Gems", "Shop/Gems/Count"}};
    json image = json::array({{{"type", "Image"}}});
    json children = json::array({plain("Skins"), plain("Coins"), {{"name", "Gems"}, {"children", {text("Count")}}}});
    for (int i = 0; i < 3; ++i) children.push_back({{"name", "Tab" + std::to_string(i)}, {"components", image}});
    children.push_back({{"name", "Cards"}, {"children", cards}});
    // The panel and each skin in it start inactive, so previewOpen() and previewShows() are false
    // until the shop opens them.
    children.push_back({{"name", "Preview"}, {"active", false}, {"children", preview}});
    children.push_back(text("Coin"));
    json root = {{"name", "Shop"}, {"components", json::array({shop})}, {"children", children}};
    return {{"objects", json::array({root})}};
}

class ShopTest : public ProfileFixture {
protected:
    // Looked up on each call, so it follows the scene that open() loaded last.
    Qel_Shop_Manager& shop() { return *scene().find("Shop")->getComponent<Qel_Shop_Manager>(); }
    void open() {
        load(shopScene(), "Main");
        frames(1);
    }
    // Inside the fixture this hides the JSON builder of the same name; shopScene() stands outside
    // the class and still gets the builder.
    eng::Object& card(int i) { return *scene().find("Shop/Cards/Card" + std::to_string(i)); }
    // The marker is found by position, the other parts by name, so reordering the children in the
    // JSON card breaks this helper.
    bool worn(int i) { return card(i).child(1)->activeSelf(); }
    bool locked(int i) { return card(i).find("Face/Lock")->activeSelf(); }
    bool priced(int i) { return card(i).find("Face/Buttons/Price")->activeSelf(); }
    bool usable(int i) { return card(i).find("Face/Buttons/Use")->activeSelf(); }
    std::string label(int i) { return card(i).find("Face/Buttons/Use/Label")->getComponent<eng::Text>()->text; }
    bool previewOpen() { return scene().find("Shop/Preview")->activeSelf(); }
    bool previewShows(int i) { return scene().find("Shop/Preview/Skin" + std::to_string(i))->activeSelf(); }
    // Writes ownership to the store and reloads the profile from it, so call it before setting any
    // balance directly in Qel_GlobalData.
    void own(std::initializer_list<int> skins) {
        for (int i : skins) store().setInt(Qel_GlobalData::Key("isOpenedSkins", i), 1);
        Qel_GlobalData::LoadProfile();
    }
};

TEST_F(ShopTest, OwnedSkinsFromTheStoreAreDrawnOwnedAndTheWornOneMarked) {
    own({8, 2});  // skin 8 came from the seventh daily reward
    store().setInt("SelectedSkin", 2);
    // own() reloaded before SelectedSkin was stored, so a second load is needed to bring it into
    // memory.
    Qel_GlobalData::LoadProfile();
    open();
    EXPECT_FALSE(locked(8));
    EXPECT_FALSE(priced(8));
    EXPECT_TRUE(usable(8));
    EXPECT_EQ(label(8), "Wear");
    EXPECT_TRUE(worn(2));
    EXPECT_EQ(label(2), "Wearing");
    EXPECT_TRUE(locked(0));
    EXPECT_TRUE(priced(0));
    EXPECT_FALSE(usable(0));
    EXPECT_FALSE(worn(8));
}

TEST_F(ShopTest, TappingTheWornCardTakesTheSkinOffAndEveryOwnedCardReadsBuy) {
    own({1, 4});
    open();
    shop().SelectedSkin(4);
    EXPECT_EQ(Qel_GlobalData::SelectedSkin, 4);
    EXPECT_TRUE(worn(4));
    EXPECT_EQ(label(4), "Wearing");
    shop().SelectedSkin(1);
    EXPECT_FALSE(worn(4));
    EXPECT_EQ(label(4), "Wear");
    EXPECT_FALSE(previewOpen()) << "an owned skin is worn, not previewed";

    shop().SelectedSkin(1);
    EXPECT_EQ(Qel_GlobalData::SelectedSkin, -1);
    // The fallback 99 differs from the expected -1, so a key that was never written fails the
    // check.
    EXPECT_EQ(store().getInt("SelectedSkin", 99), -1);
    for (int i : {1, 4}) {
        EXPECT_FALSE(worn(i));
        EXPECT_EQ(label(i), "Wear");
    }
}

TEST_F(ShopTest, BuyingWearsTheSkinPaysAndClosesThePreview) {
    own({0});
    Qel_GlobalData::Coin = 2000;
    Qel_GlobalData::Diamond = 40;
    open();
    // With skin 0 worn first, the purchase must also move the marker off the old card, not just
    // set the new one.
    shop().SelectedSkin(0);  // worn before the purchase
    shop().SelectedSkin(1);
    EXPECT_TRUE(previewOpen());
    EXPECT_TRUE(previewShows(1));
    EXPECT_EQ(shop().numberSelectedSkin, 1);

    // Skin 1 costs 1600 coins: 2000 - 1600 leaves 400.
    shop().BuySkinCoin(1);
    EXPECT_EQ(Qel_GlobalData::Coin, 400);
    EXPECT_EQ(store().getInt("Coin", 0), 400);
    EXPECT_EQ(store().getInt("isOpenedSkins1", 0), 1);
    EXPECT_EQ(store().getInt("SelectedSkin", 0), 1);
    EXPECT_TRUE(worn(1));
    EXPECT_FALSE(worn(0));
    EXPECT_EQ(label(1), "Wearing");
    EXPECT_EQ(label(0), "Wear");
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(usable(1));
    EXPECT_FALSE(previewOpen());
    EXPECT_FALSE(previewShows(1));
    EXPECT_EQ(shop().numberSelectedSkin, -1);

    shop().SelectedSkin(9);
    // Skin 9 costs 35 gems: 40 - 35 leaves 5.
    shop().BuySkinGems(9);
    EXPECT_EQ(Qel_GlobalData::Diamond, 5);
    EXPECT_EQ(store().getInt("Diamond", 0), 5);
    EXPECT_EQ(Qel_GlobalData::SelectedSkin, 9);
    EXPECT_FALSE(previewOpen());
}

TEST_F(ShopTest, PurchasesTheBalanceCannotCoverOrTheShopDoesNotOfferDoNothing) {
    struct Row {
        const char* what;
        int coins, gems;
        void (Qel_Shop_Manager::*buy)(int);
        int skin;
    };
    // The first three rows are one short of the price; the last two have plenty, so only the
    // missing offer can stop them.
    const Row rows[] = {
        {"799 coins for an 800 skin", 799, 0, &Qel_Shop_Manager::BuySkinCoin, 0},
        {"4 gems for a 5 gem skin", 0, 4, &Qel_Shop_Manager::BuySkinGems, 0},
        {"34 gems for a 35 gem skin", 0, 34, &Qel_Shop_Manager::BuySkinGems, 7},
        {"skin 5 has no coin price", 100000, 0, &Qel_Shop_Manager::BuySkinCoin, 5},
        {"no skin 10", 100000, 1000, &Qel_Shop_Manager::BuySkinGems, 10},
    };
    for (const auto& r : rows) {
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::Coin = r.coins;
        Qel_GlobalData::Diamond = r.gems;
        // Reloading the scene closes the preview left open by the row before.
        open();
        // Skin 10 has no card or preview to tap, so its row goes straight to the purchase.
        if (r.skin < 10) shop().SelectedSkin(r.skin);
        (shop().*r.buy)(r.skin);
        EXPECT_EQ(Qel_GlobalData::Coin, r.coins) << r.what;
        EXPECT_EQ(Qel_GlobalData::Diamond, r.gems) << r.what;
        EXPECT_EQ(Qel_GlobalData::SelectedSkin, -1) << r.what;
        if (r.skin < 10) EXPECT_TRUE(previewOpen()) << r.what << ": the preview stays open";
    }
}

TEST_F(ShopTest, GemsExchangeAtAHundredCoinsEach) {
    struct Row {
        int gems, pack, gemsAfter, coinsAfter;
    };
    // Each profile starts with 100 coins. 50 gems buy pack 3 for 5000 coins, giving 5100; 20 gems
    // buy pack 1 for 15 gems, leaving 5 and giving 1600. With 49 gems for pack 3, or 99 for pack
    // 4, nothing changes.
    const Row rows[] = {{50, 3, 0, 5100}, {49, 3, 49, 100}, {20, 1, 5, 1600}, {5, 0, 0, 600}, {99, 4, 99, 100}};
    for (const auto& r : rows) {
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::Diamond = r.gems;
        open();
        shop().BuyCoinInGems(r.pack);
        EXPECT_EQ(Qel_GlobalData::Diamond, r.gemsAfter) << r.gems << " gems, pack " << r.pack;
        EXPECT_EQ(Qel_GlobalData::Coin, r.coinsAfter) << r.gems << " gems, pack " << r.pack;
    }
    // The last row is refused and saves nothing, so the store still holds the result of the row
    // before it: 5 gems turned into 500 coins on top of 100.
    EXPECT_EQ(store().getInt("Coin", 0), 100 + 5 * 100);
    EXPECT_EQ(store().getInt("Diamond", -1), 0);
}

TEST_F(ShopTest, TabsShowOneTabAndLightItsButtonAndTheBalancesFollowTheProfile) {
    open();
    shop().SelectWindow(2);
    EXPECT_FALSE(scene().find("Shop/Skins")->activeSelf());
    EXPECT_TRUE(scene().find("Shop/Gems")->activeSelf());
    auto highlight = [&](int i) { return scene().find("Shop/Tab" + std::to_string(i))->getComponent<eng::Image>()->color; };
    EXPECT_EQ(highlight(2), eng::Color::white());
    EXPECT_EQ(highlight(0), eng::Color::clear());
    shop().SelectWindow(0);
    EXPECT_TRUE(scene().find("Shop/Skins")->activeSelf());
    EXPECT_FALSE(scene().find("Shop/Gems")->activeSelf());

    shop().ASGetAdd(12);
    frames(1);
    EXPECT_EQ(store().getInt("Diamond", 0), 12);
    EXPECT_EQ(scene().find("Shop/Coin")->getComponent<eng::Text>()->text, "100");
}

TEST_F(ShopTest, TheGemButtonOutsideTheShopKeepsItsGems) {
    load({{"objects", {{{"name", "Gift"}, {"components", {{{"type", "GetAdd"}}}}}}}}, "Main");
    // The gems must reach the store as well as memory, because the reload below replaces the
    // in-memory count with the saved one.
    scene().find("Gift")->send("ASGetAdd", 7);
    EXPECT_EQ(Qel_GlobalData::Diamond, 7);
    Qel_GlobalData::LoadProfile();  // the next menu load reads the store back
    EXPECT_EQ(Qel_GlobalData::Diamond, 7);
}

}  // namespace
