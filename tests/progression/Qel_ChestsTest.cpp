#include "progression/Qel_Case_Manager.h"
#include "progression/Qel_PlaceOfChestManager.h"
#include "tests/progression/MenuFixture.h"

namespace {

using G = Qel_GlobalData;
using menu_test::MenuFixture;

class ChestTest : public MenuFixture {
protected:
    // The base SetUp has to run first; the menu is then started here because no test in this class
    // needs other globals or another clock before the start.
    void SetUp() override {
        MenuFixture::SetUp();
        startMenu();
    }
    Qel_PlaceOfChestManager& chest() { return comp<Qel_PlaceOfChestManager>("Canvas/ChestWindow"); }
    Qel_Case_Manager& owned() { return comp<Qel_Case_Manager>("Canvas/RewardWindow"); }
    // Shows the chest window on a chest of `kind` and opens it until its cards are out.
    void openChest(int kind) {
        // The kind must be set before OpenChest. 110 frames at 60 a second are about 1.83 s, just
        // past the 1.75 s after which the cards are out. The ASSERT at the end leaves only this
        // helper, so the calling test goes on after a failure.
        chest().numberChest = kind;
        at("Canvas/ChestWindow").setActive(true);
        chest().OpenChest();
        frames(110);  // 1.75 s
        ASSERT_TRUE(shown("Canvas/ChestWindow/CardPanel"));
    }
    std::string amount(int card) { return text("Canvas/ChestWindow/CardPanel/Card" + std::to_string(card) + "/Face/Box/Amount"); }
    std::string bigPicture(int card) {
        return comp<eng::Image>("Canvas/ChestWindow/CardPanel/Card" + std::to_string(card) + "/Face/Big").picture.name;
    }
    bool row(int kind) { return at("Canvas/RewardWindow/List/Content/Row" + std::to_string(kind)).activeSelf(); }
};

TEST_F(ChestTest, ABigChestPaysThreeFreeCardsOnceEachFromItsTable) {
    // Both purses start at zero so that the final totals must equal the sum of the three cards
    // alone.
    G::Coin = 0, G::Diamond = 0;
    openChest(4);
    int coins = 0, gems = 0;
    for (int k = 0; k < 3; ++k) {
        // The way out stays hidden before the first, second and third turn and appears only after
        // the third.
        EXPECT_FALSE(shown("Canvas/ChestWindow/Back")) << "after " << k << " cards";
        chest().OpenCard(k);
        const int a = std::stoi(amount(k));
        // The picture tells which currency the card paid, and that decides which range its amount
        // must fall in.
        if (bigPicture(k) == "coins_big") {
            EXPECT_TRUE(a >= 80 && a <= 149) << a;
            coins += a;
        } else {
            EXPECT_TRUE(a >= 8 && a <= 14) << a;
            gems += a;
        }
    }
    EXPECT_TRUE(shown("Canvas/ChestWindow/Back"));
    EXPECT_TRUE(shown("Canvas/ChestWindow/Ok"));
    chest().OpenCard(1);  // a turned card pays nothing again
    EXPECT_EQ(G::Coin, coins);
    EXPECT_EQ(G::Diamond, gems);
    EXPECT_EQ(storedInt("Coin"), coins);
    EXPECT_EQ(chest().numberOpenedCard, 3);
}

TEST_F(ChestTest, CardAmountsStayInsideEachKindsRange) {
    struct Row {
        int kind, coinLo, coinHi, gemLo, gemHi;
    };
    // Both ends are inclusive: kind 0 may pay 5 to 24 coins or 1 to 2 gems.
    const Row rows[] = {{0, 5, 24, 1, 2}, {1, 15, 44, 1, 4}, {2, 25, 79, 3, 7}, {3, 50, 99, 5, 9}, {4, 80, 149, 8, 14}};
    for (const auto& r : rows) {
        chest().numberChest = r.kind;
        int seenCoins = 0, seenGems = 0;
        for (int i = 0; i < 200; ++i) {
            // Clearing the turned flags lets the same card pay again, so 200 draws need no chest
            // to be opened.
            chest().OpenedCard = {};
            chest().OpenCard(0);
            const int a = std::stoi(amount(0));
            const bool coins = bigPicture(0) == "coins_big";
            (coins ? seenCoins : seenGems)++;
            EXPECT_TRUE(coins ? a >= r.coinLo && a <= r.coinHi : a >= r.gemLo && a <= r.gemHi) << r.kind << ": " << a;
        }
        // At four in five, 200 draws give about 160 coin cards and 40 gem cards, so a plain
        // comparison leaves a wide margin for chance.
        EXPECT_GT(seenCoins, seenGems) << "coins are four cards in five";
        EXPECT_GT(seenGems, 0);
    }
}

// A mission chest counts as opened once its cards are out, but the store keeps that only with the
// first card's pay: a quit before it finds the chest still earned. A listed chest is never marked.
TEST_F(ChestTest, AMissionChestIsStoredOpenedWithItsFirstCardAndAListedOneIsNot) {
    chest().numberChest = 1;
    at("Canvas/ChestWindow").setActive(true);
    chest().OpenChest();
    frames(60);
    EXPECT_EQ(G::isOpenedChest[1], 0);
    frames(50);
    EXPECT_EQ(G::isOpenedChest[1], 1);
    EXPECT_FALSE(store().has("isOpenedChest1"));
    chest().OpenCard(0);
    EXPECT_EQ(storedInt("isOpenedChest1"), 1);
    EXPECT_EQ(store().getInt("Coin", 100) + store().getInt("Diamond", 0), G::Coin + G::Diamond);

    chest().BackButton();
    frames(70);
    chest().isOpenedChestMode = true;  // from the owned list
    openChest(2);
    chest().OpenCard(0);
    EXPECT_EQ(G::isOpenedChest[2], 0);
    EXPECT_FALSE(store().has("isOpenedChest2"));
}

// While a chest flies or its window is open, a tap on any row takes nothing; a window closed before
// any card paid (the back key) gives its chest back to the list.
TEST_F(ChestTest, OneChestAtATimeAndAnUnpaidOneComesBack) {
    G::ChestCount = {2, 1, 0, 0, 0};
    at("Canvas/RewardWindow").setActive(true);
    owned().SelectedChest(0);
    for (int kind : {0, 1}) owned().SelectedChest(kind);
    EXPECT_EQ(G::ChestCount, (std::array<int, 5>{1, 1, 0, 0, 0}));
    frames(120);
    ASSERT_TRUE(shown("Canvas/ChestWindow"));
    owned().SelectedChest(1);
    EXPECT_EQ(G::ChestCount[1], 1);
    EXPECT_FALSE(store().has("ChestCount1"));
    at("Canvas/ChestWindow").setActive(false);
    EXPECT_EQ(G::ChestCount[0], 2);
    EXPECT_FALSE(store().has("ChestCount0"));
    EXPECT_EQ(text("Canvas/RewardWindow/List/Content/Row0/Count"), "2");
    owned().SelectedChest(1);  // the list takes taps again
    EXPECT_EQ(G::ChestCount[1], 0);
}

TEST_F(ChestTest, ClosingTurnsEveryCardBackAndHidesTheWindow) {
    openChest(0);
    for (int k = 0; k < 3; ++k) chest().OpenCard(k);
    EXPECT_TRUE(shown("Canvas/ChestWindow/CardPanel/Card0/Face/Flash1"));
    // 35 frames are about 0.58 s.
    frames(35);
    EXPECT_FALSE(shown("Canvas/ChestWindow/CardPanel/Card0/Face/Flash1"));  // the flash goes after 0.5 s
    chest().BackButton();
    EXPECT_FALSE(shown("Canvas/ChestWindow/CardPanel"));
    frames(65);
    EXPECT_FALSE(shown("Canvas/ChestWindow"));
    // Four flags are cleared: the three free cards and the video card at index 3.
    EXPECT_EQ(chest().OpenedCard, (std::array<int, 4>{}));
    EXPECT_EQ(chest().numberOpenedCard, 0);
    EXPECT_FALSE(at("Canvas/ChestWindow/Back").activeSelf());
    openChest(0);
    const int before = G::Coin + G::Diamond;
    chest().OpenCard(0);
    EXPECT_GT(G::Coin + G::Diamond, before);  // face-down and payable again
}

TEST_F(ChestTest, TheVideoCardIsTurnedAndPaidOncePerWatchedVideo) {
    openChest(3);
    // The card may pay either currency, so the sum of both is compared.
    const int before = G::Coin + G::Diamond;
    at("Bridge").send("VideoHandleAds", std::string("2"));
    const int after = G::Coin + G::Diamond;
    EXPECT_GT(after, before);
    EXPECT_EQ(chest().OpenedCard[3], 1);
    EXPECT_EQ(chest().numberOpenedCard, 0);  // it is not one of the three free cards
    at("Bridge").send("VideoHandleAds", std::string("2"));
    EXPECT_EQ(G::Coin + G::Diamond, after);
    EXPECT_TRUE(logged("ship2"));
}

TEST_F(ChestTest, AFreshProfileListsKindsZeroAndOne) {
    at("Canvas/RewardWindow").setActive(true);
    EXPECT_TRUE(row(0));
    EXPECT_TRUE(row(1));
    for (int k = 2; k < 5; ++k) EXPECT_FALSE(row(k));
    // The rows are filled as the window becomes active, with no frame in between; only the coin
    // text below is given a frame first.
    EXPECT_EQ(text("Canvas/RewardWindow/List/Content/Row0/Count"), "1");
    EXPECT_FLOAT_EQ(comp<eng::RectTransform>("Canvas/RewardWindow/List/Content").sizeDelta.y, 260);
    EXPECT_FALSE(shown("Canvas/RewardWindow/NoChest"));
    frames(1);
    EXPECT_EQ(text("Canvas/RewardWindow/Coin"), "100");
}

TEST_F(ChestTest, TakingTheLastChestsHidesTheirRowsAndTheNoticeWaitsForTheWindowToClose) {
    at("Canvas/RewardWindow").setActive(true);
    owned().SelectedChest(3);  // none owned: nothing
    EXPECT_FALSE(shown("Canvas/FlyingChest"));
    owned().SelectedChest(0);
    EXPECT_FALSE(row(0));
    EXPECT_EQ(storedInt("ChestCount0"), -999);  // the store keeps it until its first card pays
    EXPECT_TRUE(shown("Canvas/FlyingChest"));
    EXPECT_EQ(chest().numberChest, 0);
    frames(120);  // lands on the centre and opens the chest window
    EXPECT_TRUE(shown("Canvas/ChestWindow"));
    chest().OpenChest();
    frames(110);
    chest().OpenCard(0);
    EXPECT_EQ(storedInt("ChestCount0"), 0);
    chest().BackButton();
    frames(65);
    owned().SelectedChest(1);
    EXPECT_FALSE(shown("Canvas/MainWindow/ChestBadge"));
    EXPECT_FALSE(shown("Canvas/RewardWindow/NoChest"));  // still opening the last one
    frames(120);
    chest().OpenChest();
    frames(110);
    chest().OpenCard(1);
    EXPECT_EQ(storedInt("ChestCount1"), 0);
    chest().BackButton();
    frames(65);
    EXPECT_TRUE(shown("Canvas/RewardWindow/NoChest"));
    EXPECT_EQ(G::isOpenedChest, (std::array<int, 5>{}));  // listed chests are not mission chests
}

}  // namespace
