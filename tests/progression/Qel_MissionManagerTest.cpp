/*
 * Plays the mission page of the menu scene by clicks and frames, and compares the live values in
 * Qel_GlobalData with those in the store. Claims go through the cards' own buttons; their stars
 * make chests due, and a later frame sends a due chest flying to the chest window. A new launch is
 * a reset of the globals followed by startMenu() on the same store, so progress comes back only
 * from what was stored. Clock changes go between the reset and the start, because the start
 * decides whether the day or the week is over.
 */
#include "platform/ui/TextCatalog.h"
#include "progression/Qel_MissionManager.h"

#include <set>

#include "platform/ui/Button.h"
#include "tests/progression/MenuFixture.h"

namespace {

using G = Qel_GlobalData;
using menu_test::MenuFixture;

class MissionTest : public MenuFixture {
protected:
    Qel_MissionManager& missions() { return comp<Qel_MissionManager>("Menu"); }
    // The index is the card's slot, not the mission's number. The tests reach a card's parts by
    // child index: 1 is the title, 5 the claim button with its label as child 1, and 6 the cover
    // over a claimed card.
    eng::Object& card(int slot) { return *at("Canvas/MissionWindow/List").child(slot); }
    // Returns a copy, so a draw can still be compared after the globals have been reset.
    std::vector<int> slots() { return {G::SelectedActiveMission.begin(), G::SelectedActiveMission.begin() + 5}; }
    // Completes the mission of a slot and claims it through its button.
    void claim(int slot) {
        const int m = G::SelectedActiveMission[slot];
        G::Write(G::MissionValue, m, Qel_MissionManager::kGoal[m]);
        // The button becomes interactable in this check, not when the value is written, so the
        // check has to come before the click.
        missions().CheckComplitedMission();
        card(slot).child(5)->getComponent<eng::Button>()->click();
    }
    bool chestFlying() { return shown("Canvas/FlyingChest"); }
    // The number stays after the chest has landed, so it tells which chest came last and not that
    // one is flying now.
    int presented() { return comp<Qel_PlaceOfChestManager>("Canvas/ChestWindow").numberChest; }
    // Lets the flying chest land, then closes its window unopened.
    void landAndClose() {
        // At 60 frames a second this is two seconds, longer than the flight.
        frames(120);
        // isOpenedChest stays 0 for this chest, so the next check offers the same chest again.
        at("Canvas/ChestWindow").setActive(false);
    }
};

TEST_F(MissionTest, FirstStartDrawsFiveDifferentMissionsOnCardsDatedToday) {
    startMenu();
    const auto drawn = slots();
    // A set drops duplicates, so a size of five proves that no mission was drawn twice.
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(storedInt(G::Key("SelectedActiveMission", i)), drawn[i]);
        EXPECT_EQ(card(i).name(), std::to_string(i));
        EXPECT_TRUE(card(i).activeSelf());
        EXPECT_EQ(card(i).child(1)->getComponent<eng::Text>()->text, eng::tr(missions().titleMission[drawn[i]]));
        EXPECT_EQ(card(i).child(4)->child(2)->getComponent<eng::Text>()->text, "30");
    }
    EXPECT_EQ(at("Canvas/MissionWindow/List").child(5)->name(), "Card");  // the template stays last
    // The day and the week keep separate start dates. They agree here because the first start
    // begins both.
    for (auto key : {"YearMission", "YearMissionWeek"}) EXPECT_EQ(storedInt(key), 2026);
    for (auto key : {"MouthMission", "MouthMissionWeek"}) EXPECT_EQ(storedInt(key), 3);
    for (auto key : {"DayMission", "DayMissionWeek"}) EXPECT_EQ(storedInt(key), 10);
    EXPECT_EQ(storedInt("isGetMission"), 1);
}

TEST_F(MissionTest, ASecondStartTheSameDayKeepsMissionsClaimsAndCounters) {
    startMenu();
    const auto drawn = slots();
    claim(2);
    // A value other than the default 0 tells a counter that was kept from one that was cleared.
    G::Write(G::MissionValue, drawn[0], 1);
    G::ResetToDefaults();  // a new launch
    advance(11 * 3600);    // 23:00 the same day
    startMenu();
    EXPECT_EQ(slots(), drawn);
    EXPECT_EQ(G::MissionValue[drawn[0]], 1);
    EXPECT_EQ(G::CountDayliStars, 20);
    EXPECT_EQ(card(2).child(5)->child(1)->getComponent<eng::Text>()->text, "Claimed");
    EXPECT_TRUE(card(2).child(6)->activeSelf());
    EXPECT_FALSE(card(0).child(6)->activeSelf());
}

TEST_F(MissionTest, ANewDayRedrawsAndClearsTheDayButTheWeekWaitsSevenDays) {
    struct Row {
        const char* later;  // the second start
        bool newDay;
        bool weekCleared;
    };
    const Row rows[] = {
        {"2026-03-10T23:59:59", false, false},  // same day
        {"2026-03-11T00:00:01", true, false},   // just after midnight
        {"2026-03-09T12:00:00", true, true},    // the clock set back a day: the week begins again too
        {"2026-03-16T12:00:00", true, false},   // day 6 of the week
        {"2026-03-17T00:00:00", true, true},    // day 7
    };
    for (const auto& r : rows) {
        G::ResetToDefaults();
        // Resetting the globals leaves the store alone, so without this the dates and stars of the
        // previous row would be loaded by the next start.
        store().eraseAll();
        setClock("2026-03-10T00:00:00");
        startMenu();
        G::CountDayliStars = 40, G::CountWeekStars = 120;
        G::SaveInt("CountDayliStars", 40), G::SaveInt("CountWeekStars", 120);
        for (int m = 0; m < 14; ++m) G::Write(G::MissionValue, m, 2);
        // Chests 0 to 2 are daily and 3 and 4 weekly. One of each kind checked below is opened, so
        // that each can be seen to come back on its own schedule.
        G::isOpenedChest = {1, 1, 0, 1, 0};
        for (int n = 0; n < 5; ++n) G::SaveInt(G::Key("isOpenedChest", n), G::isOpenedChest[n]);
        // Claimed on the first day, this brings the stars to 40 + 20 = 60 and 120 + 20 = 140, the
        // figures expected wherever nothing is cleared.
        claim(0);
        G::ResetToDefaults();
        setClock(r.later);
        startMenu();
        SCOPED_TRACE(r.later);
        EXPECT_EQ(G::CountDayliStars, r.newDay ? 0 : 60);
        EXPECT_EQ(storedInt("CountDayliStars"), r.newDay ? 0 : 60);
        // The week began on the 10th. On the 16th six days have passed and 140 stars remain; on
        // the 17th seven have passed and they drop to 0.
        EXPECT_EQ(G::CountWeekStars, r.weekCleared ? 0 : 140);
        EXPECT_EQ(G::MissionValue[13], r.newDay ? 0 : 2);
        EXPECT_EQ(storedInt("MissionValue13"), r.newDay ? 0 : 2);
        EXPECT_EQ(G::isCompliteMission[0], r.newDay ? 0 : 1);
        EXPECT_EQ(G::isOpenedChest[0], r.newDay ? 0 : 1);     // the daily chests come back each day
        EXPECT_EQ(G::isOpenedChest[3], r.weekCleared ? 0 : 1);  // the weekly ones each week
        // Characters 8 and 9 of the timestamp are the day of the month: "2026-03-16T12:00:00"
        // gives 16.
        EXPECT_EQ(storedInt("DayMission"), std::stoi(std::string(r.later).substr(8, 2)));
    }
}

TEST_F(MissionTest, AFinishedMissionIsClaimedOnceForCoinsExperienceAndStars) {
    startMenu();
    const int m = G::SelectedActiveMission[1];
    const int goal = Qel_MissionManager::kGoal[m];
    // One short of the goal shows progress instead of a claim: a goal of 5 would read "4/5".
    G::MissionValue[m] = goal - 1;
    missions().CheckComplitedMission();
    auto* label = card(1).child(5)->child(1)->getComponent<eng::Text>();
    auto* button = card(1).child(5)->getComponent<eng::Button>();
    EXPECT_EQ(label->text, std::to_string(goal - 1) + "/" + std::to_string(goal));
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(shown("Canvas/MainWindow/MissionBadge"));
    G::MissionValue[m] = goal;
    missions().CheckComplitedMission();
    EXPECT_EQ(label->text, "Claim");
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(shown("Canvas/MainWindow/MissionBadge"));
    button->click();
    // A fresh profile holds 100 coins, so the mission paid 10.
    EXPECT_EQ(G::Coin, 110);
    EXPECT_EQ(storedInt("Coin"), 110);
    EXPECT_FLOAT_EQ(store().getFloat("ExpPlayer"), 0.3f);
    EXPECT_EQ(storedInt("CountDayliStars"), 20);
    EXPECT_EQ(storedInt("CountWeekStars"), 20);
    EXPECT_EQ(text("Canvas/MissionWindow/DayStars"), "20");
    // The bar is full at 100 stars, so 20 fill a fifth of it.
    EXPECT_FLOAT_EQ(comp<eng::Image>("Canvas/MissionWindow/DayBar").fillAmount, 0.2f);
    // The claimed flag is kept by slot, here 1, while the progress counter is kept by mission
    // number.
    EXPECT_EQ(storedInt("isCompliteMission1"), 1);
    EXPECT_EQ(label->text, "Claimed");
    EXPECT_TRUE(card(1).child(6)->activeSelf());  // the cover keeps the button from a second claim
}

TEST_F(MissionTest, DailyChestsComeOneAfterAnotherOnceTheLastIsOpened) {
    startMenu();
    claim(0);
    frames(1);
    EXPECT_FALSE(chestFlying());  // 20 stars
    claim(1);
    // The click only makes the check due; the chest is sent off in a following frame.
    frames(1);
    ASSERT_TRUE(chestFlying());  // 40 stars: chest 0
    EXPECT_EQ(presented(), 0);
    frames(120);
    EXPECT_FALSE(chestFlying());
    EXPECT_TRUE(shown("Canvas/ChestWindow"));  // landed on the menu's centre
    at("Canvas/ChestWindow").setActive(false);

    claim(2);  // 60 stars, chest 0 still closed: it is offered again, not chest 1
    frames(1);
    EXPECT_EQ(presented(), 0);
    landAndClose();
    // Marks the chest opened directly, which is what lets the next claim move on to chest 1.
    G::isOpenedChest[0] = 1;
    claim(3);  // 80
    frames(1);
    EXPECT_EQ(presented(), 1);
    landAndClose();
    claim(4);  // 100 with chest 1 closed: chest 1 again
    frames(1);
    EXPECT_EQ(presented(), 1);
    landAndClose();
    G::isOpenedChest[1] = 1;
    // All five missions are claimed by now, so no claim is left to ask for the check; the flag is
    // raised by hand.
    missions().isActiveChest = true;
    frames(1);
    EXPECT_EQ(presented(), 2);
}

// The fifth claim of a day that also fills the week: the daily chest flies first, the weekly one
// once its window has closed; neither is lost.
TEST_F(MissionTest, ChestsDueTogetherArePresentedOneAfterTheOther) {
    // The claim lifts these to 100 and 700. With chests 0, 1 and 3 already opened, 2 and 4 are the
    // ones due together.
    G::CountDayliStars = 80;
    G::CountWeekStars = 680;
    G::isOpenedChest = {1, 1, 0, 1, 0};
    startMenu();
    claim(0);
    frames(1);
    EXPECT_EQ(presented(), 2);
    EXPECT_TRUE(chestFlying());
    frames(120);
    ASSERT_TRUE(shown("Canvas/ChestWindow"));
    frames(1);
    EXPECT_EQ(presented(), 2);  // the window is open: the next one waits
    // Left closed, chest 2 would still be due and would be offered again ahead of chest 4.
    G::isOpenedChest[2] = 1;
    at("Canvas/ChestWindow").setActive(false);
    frames(1);
    EXPECT_EQ(presented(), 4);
    EXPECT_TRUE(chestFlying());
}

TEST_F(MissionTest, AChestEarnedAndNotOpenedBeforeQuittingIsPresentedAtTheNextStart) {
    startMenu();
    claim(0);
    claim(1);
    frames(1);
    ASSERT_TRUE(chestFlying());
    G::ResetToDefaults();  // quit while it flies, and start again
    startMenu();
    frames(1);
    EXPECT_TRUE(chestFlying() || shown("Canvas/ChestWindow"));
    EXPECT_EQ(presented(), 0);
}

TEST_F(MissionTest, AClaimWithTheWindowHiddenKeepsTheCheckDue) {
    startMenu();
    // The claims still go through, since the click is given straight to the button. They reach 40
    // stars, enough for chest 0, but the check waits until the window is active again.
    at("Canvas/MissionWindow").setActive(false);
    claim(0);
    claim(1);
    frames(5);
    EXPECT_FALSE(chestFlying());
    EXPECT_TRUE(missions().isActiveChest);
    at("Canvas/MissionWindow").setActive(true);
    frames(1);
    EXPECT_TRUE(chestFlying());
    EXPECT_FALSE(missions().isActiveChest);
}

TEST_F(MissionTest, TheChestsBadgeShowsExactlyWhileAChestIsOwned) {
    startMenu();
    EXPECT_TRUE(shown("Canvas/MainWindow/ChestBadge"));  // a fresh profile owns kinds 0 and 1
    G::ChestCount = {0, 0, 0, 0, 0};
    missions().CheckNewReward();
    EXPECT_FALSE(shown("Canvas/MainWindow/ChestBadge"));
}

// Ctrl+Shift+G gives 20 stars only in a run with developer keys; a plain "g" never does.
TEST_F(MissionTest, TheDebugStarsNeedDeveloperKeysAndTheChord) {
    struct Case {
        bool developer;
        bool chord;
        int stars;
    };
    // The case that earns stars stands last: the store is not erased between cases, so its stars
    // would otherwise be loaded into the next one.
    for (const Case& c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 20}}) {
        G::ResetToDefaults();
        DeveloperKeys::SetEnabled(c.developer);
        startMenu();
        if (c.chord)
            for (auto key : {"lctrl", "lshift"}) eng::engine().input().push({eng::InputEvent::Kind::KeyDown, 0, 0, 0, key});
        pressKey("g");
        EXPECT_EQ(G::CountDayliStars, c.stars) << c.developer << c.chord;
        EXPECT_EQ(store().getInt("CountWeekStars", 0), c.stars) << c.developer << c.chord;
        // Releases the keys, so that a held chord does not carry over into the next case.
        for (auto key : {"lctrl", "lshift"}) eng::engine().input().push({eng::InputEvent::Kind::KeyUp, 0, 0, 0, key});
    }
}

}  // namespace
