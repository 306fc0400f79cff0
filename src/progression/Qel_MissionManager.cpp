/*
 * Runs the daily missions from drawing to claiming. At start it compares the stored day and week
 * with today's date, then either draws new missions and clears progress or rebuilds the cards of
 * the stored draw. Claiming a card pays its coins, experience and stars and raises isActiveChest.
 * The next update with the window on show turns that flag into a queue of due chests and sends
 * them off one at a time. Cards are found by their position under the template's parent and by
 * their name, which is the slot number, so sibling order and names must stay as BuildCard leaves
 * them.
 */
#include "progression/Qel_MissionManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "profile/DeveloperKeys.h"
#include "profile/Qel_GlobalData.h"
#include "profile/StoredKeys.h"
#include "progression/ChestFlight.h"
#include "progression/DayClock.h"
#include "progression/Qel_PlaceOfChestManager.h"

using G = Qel_GlobalData;

// Filled from the same catalogue rows that start() reads for rewards, so a goal is changed in one
// table only.
const std::array<int, Qel_MissionManager::kMissions> Qel_MissionManager::kGoal = [] {
    std::array<int, kMissions> goals{};
    for (int m = 0; m < kMissions; ++m) goals[m] = missions::catalogue[m].goal;
    return goals;
}();

namespace {

constexpr const char* kClaimKey = "missions.obtain";
constexpr const char* kClaimedKey = "missions.claimed";

// Null when the engine runs without a store; both places that load from it then skip loading and
// keep the values already in memory.
eng::KeyValueStore* store() { return eng::engine().hasStore() ? &eng::engine().store() : nullptr; }

// The catalogue key is cleared before the literal text is set, so a label that showed a catalogue
// entry through setWords no longer carries that key when it shows a number.
void setText(eng::Object* o, const std::string& t) {
    if (!o) return;
    if (auto* text = o->getComponent<eng::Text>()) text->setKey({}), text->text = t;
}
// Shows a text catalogue entry.
void setWords(eng::Object* o, const std::string& key) {
    if (!o) return;
    if (auto* text = o->getComponent<eng::Text>()) text->setKey(key);
}
// Null in gives null out here and in childOf, so lookups can be chained through a card's children
// without a test at each level.
eng::Image* imageOf(eng::Object* o) { return o ? o->getComponent<eng::Image>() : nullptr; }
eng::Object* childOf(eng::Object* o, size_t i) { return o ? o->child(i) : nullptr; }

// Up to seven significant digits, as the card shows experience (0.3 x 100 reads 30).
std::string sevenDigits(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// The date is stored as three calendar numbers, not as a timestamp; loadMidnight turns them back
// into a midnight.
void saveMidnight(int64_t midnight, std::string_view y, std::string_view m, std::string_view d) {
    const auto date = dayclock::dateOf(midnight);
    G::SaveInt(y, date.year);
    G::SaveInt(m, date.month);
    G::SaveInt(d, date.day);
}

// The stored date under the three keys, when the year key exists and the date is a real one.
bool loadMidnight(int64_t& out, std::string_view y, std::string_view m, std::string_view d) {
    // A missing year key returns false, while a stored date that is not a real one returns true;
    // in both cases out keeps its old value. For newDay and newWeek that is 0 unless something set
    // them before, which lies far enough back to count as a new day and a new week.
    auto* s = store();
    if (!s || !s->has(y)) return false;
    if (auto t = dayclock::midnight(s->getInt(y), s->getInt(m), s->getInt(d))) out = *t;
    return true;
}

}  // namespace

// The quoted names are separate from the C++ identifiers, so renaming a member here does not
// rename what the builder registers. dueChests_ is not registered: the queue is rebuilt by
// ChestCheck.
void Qel_MissionManager::describe(eng::TypeBuilder<Qel_MissionManager>& b) {
    b.field("titleMission", &Qel_MissionManager::titleMission)
        .field("descriptionMission", &Qel_MissionManager::descriptionMission)
        .field("coinMission", &Qel_MissionManager::coinMission)
        .field("expMission", &Qel_MissionManager::expMission)
        .field("starMission", &Qel_MissionManager::starMission)
        .field("missionIcon", &Qel_MissionManager::missionIcon)
        .field("IconMission", &Qel_MissionManager::IconMission)
        .field("newDay", &Qel_MissionManager::newDay)
        .field("newWeek", &Qel_MissionManager::newWeek)
        .field("MissionWindow", &Qel_MissionManager::MissionWindow)
        .field("CaseMission", &Qel_MissionManager::CaseMission)
        .field("DayliStarText", &Qel_MissionManager::DayliStarText)
        .field("WeekStarText", &Qel_MissionManager::WeekStarText)
        .field("DayliSliderImage", &Qel_MissionManager::DayliSliderImage)
        .field("WarningMission", &Qel_MissionManager::WarningMission)
        .field("WarningChest", &Qel_MissionManager::WarningChest)
        .field("IconChest", &Qel_MissionManager::IconChest)
        .field("ChestSprite", &Qel_MissionManager::ChestSprite)
        .field("ChestObj", &Qel_MissionManager::ChestObj)
        .field("ChestOpenPanel", &Qel_MissionManager::ChestOpenPanel)
        .field("PlaceManager", &Qel_MissionManager::PlaceManager)
        .field("isActiveChest", &Qel_MissionManager::isActiveChest)
        .field("MenuOrigin", &Qel_MissionManager::MenuOrigin)
        .field("flySpeed", &Qel_MissionManager::flySpeed)
        .operation("GetGift", &Qel_MissionManager::GetGift)
        .operation("CheckNewReward", &Qel_MissionManager::CheckNewReward);
}

// ---- Start: the day and week cycle ----

void Qel_MissionManager::start() {
    // The lists are emptied first because the loop appends; a second run would otherwise shift
    // every mission number away from its row.
    titleMission.clear(), descriptionMission.clear(), coinMission.clear(), expMission.clear(), starMission.clear();
    missionIcon.assign(kMissions, {});
    for (int m = 0; m < kMissions; ++m) {
        const missions::Mission& row = missions::catalogue[m];
        titleMission.push_back(TitleKey(m));  // the texts are the text catalogue's, by mission number
        descriptionMission.push_back(GoalKey(m));
        coinMission.push_back(row.coins);
        expMission.push_back(row.experience);
        starMission.push_back(row.stars);
        // A row whose icon number lies past the end of IconMission keeps the blank picture
        // assigned above.
        if (row.icon < static_cast<int>(IconMission.size())) missionIcon[m] = IconMission[row.icon];
    }

    // A new day's or week's reset is one operation: a kill leaves it undone or done, never half.
    G::Transaction whole;
    // On the very first run there is no stored date to compare, so day and week both start today
    // and nothing needs clearing.
    if (G::isGetMission == 0) {
        StartMissionDay();
        StartWeek();
    } else {
        loadMidnight(newDay, keys::YearMission, keys::MouthMission, keys::DayMission);
        loadMidnight(newWeek, keys::YearMissionWeek, keys::MouthMissionWeek, keys::DayMissionWeek);
        // The stored draw has to be in memory before RebuildCards reads it. A slot without a key
        // keeps the value it already has.
        if (auto* s = store())
            for (int i = 0; i < kSlots; ++i) {
                const auto key = G::Key(keys::SelectedActiveMission, i);
                if (s->has(key)) G::SelectedActiveMission[i] = s->getInt(key);
            }
        // Days between calendar dates, so a clock set back into yesterday is a new day as well.
        const int64_t today = dayclock::midnight(dayclock::today());
        const int d = dayclock::wholeDays(newDay, today);
        const int w = dayclock::wholeDays(newWeek, today);
        // StartMissionDay builds the new cards itself through DrawMissions, so RebuildCards
        // belongs to the same-day branch alone; running both would leave ten cards under the
        // parent.
        if (d != 0) {
            StartMissionDay();
            G::Write(G::CountDayliStars, 0);
            for (int m = 0; m < kMissions; ++m) G::Write(G::MissionValue, m, 0);
            // A new day's stars can earn the daily chests again.
            for (int n = 0; n < 3; ++n) G::Write(G::isOpenedChest, n, 0);
        } else {
            RebuildCards();
        }
        // A week whose start lies ahead (the clock went back) begins again too.
        if (w >= 7 || w < 0) {
            // The week is counted from the day it last began, not from a fixed weekday. With a
            // start on the 3rd, the 9th gives w = 6 and keeps the stars, the 10th gives 7 and
            // resets; coming back on the 15th gives 12 and makes the 15th the new start.
            StartWeek();
            G::Write(G::CountWeekStars, 0);
            for (int n = 3; n < 5; ++n) G::Write(G::isOpenedChest, n, 0);
        }
    }
    // Runs after both branches because it fills in cards that must already exist, and after the
    // resets so that bars and stars show the cleared values.
    CheckComplitedMission();
    CheckNewReward();
    // A chest earned before the last quit and never opened is presented again.
    isActiveChest = true;
}

// Also sets isGetMission, which sends later starts down the branch that compares dates.
void Qel_MissionManager::StartMissionDay() {
    newDay = dayclock::midnight(dayclock::today());
    saveMidnight(newDay, keys::YearMission, keys::MouthMission, keys::DayMission);
    DrawMissions();
    G::Write(G::isGetMission, 1);
}

void Qel_MissionManager::StartWeek() {
    newWeek = dayclock::midnight(dayclock::today());
    saveMidnight(newWeek, keys::YearMissionWeek, keys::MouthMissionWeek, keys::DayMissionWeek);
}

// Picks a mission for each slot that is in none of the five slots at that moment. Slots not yet
// redrawn still hold the previous draw, so slot 0 avoids all five old missions, while slot 1 may
// already receive the one that slot 0 has just given up.
void Qel_MissionManager::DrawMissions() {
    auto& slots = G::SelectedActiveMission;
    if (slots.size() < kSlots) slots.resize(kSlots, -1);
    auto& rnd = eng::engine().random();
    for (int i = 0; i < kSlots; ++i) {
        int m = rnd.range(0, kMissions);
        // At most five of the fourteen numbers are barred at a time, so a free one always exists
        // and the loop can end. It would not if kSlots reached kMissions.
        while (std::find(slots.begin(), slots.begin() + kSlots, m) != slots.begin() + kSlots)
            m = rnd.range(0, kMissions);
        slots[i] = m;
        G::SaveInt(G::Key(keys::SelectedActiveMission, i), m);
        // The slot's claimed mark belongs to the mission just replaced, so it is cleared together
        // with the draw.
        G::Write(G::isCompliteMission, i, 0);
        BuildCard(i);
    }
}

// Clones the template beside itself and fills the clone by child position: 0 holds the icon, 1 the
// title, 2 the goal text, 3 the stars, 4 the coins and experience, 5 the claim button with its bar
// and label, 6 the mark shown once claimed. Reordering the template's children breaks this and the
// methods that update cards. An empty slot (-1) gets no card.
void Qel_MissionManager::BuildCard(int slot) {
    if (!CaseMission || slot >= static_cast<int>(G::SelectedActiveMission.size())) return;
    const int m = G::SelectedActiveMission[slot];
    if (m < 0 || m >= kMissions) return;
    eng::Object& c = scene().instantiate(*CaseMission, CaseMission->parent());
    c.setActive(true);
    // GetGift reads this name back as the slot number, so it must stay a plain decimal.
    c.setName(std::to_string(slot));
    if (auto* icon = imageOf(childOf(c.child(0), 0))) icon->picture = missionIcon[m];
    setWords(c.child(1), titleMission[m]);
    setWords(c.child(2), descriptionMission[m]);
    setText(c.child(3), std::to_string(starMission[m]));
    setText(childOf(c.child(4), 0), std::to_string(coinMission[m]));
    setText(childOf(c.child(4), 2), sevenDigits(expMission[m] * 100));
    // The claim button hands its card to GetGift.
    if (auto* button = c.child(5) ? c.child(5)->getComponent<eng::Button>() : nullptr) {
        button->onClick.push_back([self = eng::Ref<Qel_MissionManager>(this), card = eng::Ref<eng::Object>(&c)] {
            if (self && card) self->GetGift(card.get());
        });
    }
    // Keeps the template behind the clones, so that child i of the parent is the card of slot i,
    // as card() expects.
    CaseMission->setAsLastSibling();
}

std::string Qel_MissionManager::TitleKey(int mission) { return "mission." + std::to_string(mission) + ".title"; }

std::string Qel_MissionManager::GoalKey(int mission) { return "mission." + std::to_string(mission) + ".goal"; }

// Restores the claimed look from the stored marks; labels and bars of unclaimed cards are left to
// CheckComplitedMission.
void Qel_MissionManager::RebuildCards() {
    for (int i = 0; i < kSlots; ++i) {
        BuildCard(i);
        eng::Object* c = card(i);
        if (!c) continue;
        const bool claimed = G::isCompliteMission[i] == 1;
        if (claimed) setWords(childOf(c->child(5), 1), kClaimedKey);
        if (c->child(6)) c->child(6)->setActive(claimed);
    }
}

// With fewer cards than slots the index can land on the template itself, which is reported as no
// card so that it is never filled in as one.
eng::Object* Qel_MissionManager::card(int slot) const {
    if (!CaseMission || !CaseMission->parent()) return nullptr;
    eng::Object* c = CaseMission->parent()->child(slot);
    return c && c != CaseMission.get() ? c : nullptr;
}

// ---- Progress, claims and badges ----

void Qel_MissionManager::RefreshStars() {
    if (DayliStarText) DayliStarText->text = std::to_string(G::CountDayliStars);
    if (WeekStarText) WeekStarText->text = std::to_string(G::CountWeekStars);
    // One hundred daily stars fill the bar: 45 give 0.45, and anything above 100 stays at 1.
    if (DayliSliderImage) DayliSliderImage->fillAmount = std::clamp(G::CountDayliStars * 0.01f, 0.f, 1.f);
}

void Qel_MissionManager::CheckComplitedMission() {
    RefreshStars();
    for (int i = 0; i < kSlots; ++i) {
        eng::Object* c = card(i);
        const int m = i < static_cast<int>(G::SelectedActiveMission.size()) ? G::SelectedActiveMission[i] : -1;
        if (!c || m < 0 || m >= kMissions) continue;
        eng::Object* claim = c->child(5);
        const int v = G::MissionValue[m];
        const int g = kGoal[m];
        auto* fill = imageOf(childOf(claim, 0));
        // Below the goal the card shows its progress: 2 of 5 fills the bar to 0.4 and reads "2/5".
        // From the goal on, the label is no longer a count.
        if (v < g) {
            if (fill) fill->fillAmount = static_cast<float>(v) / static_cast<float>(g);
            setText(childOf(claim, 1), std::to_string(v) + "/" + std::to_string(g));
            continue;
        }
        // A mission already claimed skips this block, so its label stays as claimed and it does
        // not light the badge again.
        if (G::isCompliteMission[i] == 0) {
            setWords(childOf(claim, 1), kClaimKey);
            if (auto* button = claim ? claim->getComponent<eng::Button>() : nullptr) button->interactable = true;
            if (WarningMission) WarningMission->setActive(true);
        }
        if (fill) fill->fillAmount = 1;
    }
}

void Qel_MissionManager::GetGift(eng::Object* c) {
    if (!c) return;
    int i = -1;
    const auto& n = c->name();
    // The slot comes from the card's name; a name that does not start with a number, or a slot
    // outside the draw, pays nothing.
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), i);
    if (ec != std::errc() || i < 0 || i >= kSlots || i >= static_cast<int>(G::SelectedActiveMission.size())) return;
    const int m = G::SelectedActiveMission[i];
    if (m < 0 || m >= kMissions) return;
    {
        // The rewards and the claimed mark share one transaction, so the pay is not kept without
        // the mark that records it. The block ends it before the card is redrawn.
        G::Transaction whole;
        G::Add(G::Coin, coinMission[m]);
        G::Write(G::ExpPlayer, G::ExpPlayer + expMission[m]);
        G::Add(G::CountDayliStars, starMission[m]);
        G::Add(G::CountWeekStars, starMission[m]);
        G::Write(G::isCompliteMission, i, 1);
    }
    RefreshStars();
    if (c->child(6)) c->child(6)->setActive(true);
    setWords(childOf(c->child(5), 1), kClaimedKey);
    CheckNewReward();
    // New stars may have reached a chest's threshold; the next update with the window on show
    // looks.
    isActiveChest = true;
}

void Qel_MissionManager::CheckNewReward() {
    if (!WarningChest) return;
    bool owned = false;
    for (int n : G::ChestCount) owned = owned || n > 0;
    WarningChest->setActive(owned);
}

// ---- Every frame: chest flight, icons, chest check ----

void Qel_MissionManager::update() {
    // The flight advances before the window test, so a chest already in the air keeps moving if
    // the missions window is hidden.
    if (ChestObj) chestflight::step(ChestObj->object(), MenuOrigin.get(), flySpeed, ChestOpenPanel.get());
    const bool windowShown = MissionWindow && MissionWindow->activeInScene();
    if (windowShown) ChestIcons();
    // While the window is hidden the flag simply stays set, so the check is postponed, not lost.
    if (windowShown && isActiveChest) ChestCheck();
    if (windowShown) PresentNextDue();
    if (DebugStarsPressed()) {
        G::Transaction whole;
        G::Add(G::CountDayliStars, 20);
        G::Add(G::CountWeekStars, 20);
        RefreshStars();
        isActiveChest = true;
    }
}

// The developer's key for 20 stars: Ctrl+Shift+G, only in a run with developer keys.
bool Qel_MissionManager::DebugStarsPressed() const { return DeveloperKeys::Pressed(scene(), "g"); }

void Qel_MissionManager::ChestIcons() {
    // Limited to the shortest of the three lists, since the scene fills two of them independently
    // of the opened marks.
    const size_t n = std::min({IconChest.size(), ChestSprite.size(), G::isOpenedChest.size()});
    for (size_t i = 0; i < n; ++i)
        if (G::isOpenedChest[i] == 1 && IconChest[i] && IconChest[i]->picture.name != ChestSprite[i].name)
            IconChest[i]->picture = ChestSprite[i];
}

// Queues at most one daily and one weekly chest per check, and a later chest waits until the one
// before it is opened. With 65 daily stars and nothing opened, only chest 0 is queued; chest 1
// needs another check once chest 0 is marked opened.
void Qel_MissionManager::ChestCheck() {
    const auto& opened = G::isOpenedChest;
    const int day = G::CountDayliStars;
    const int week = G::CountWeekStars;
    // The same chest can be found due again while it is still waiting, so a number already queued
    // is not added twice.
    const auto due = [this](int n) {
        if (std::find(dueChests_.begin(), dueChests_.end(), n) == dueChests_.end()) dueChests_.push_back(n);
    };
    if (opened[0] == 0 && day >= 30)
        due(0);
    else if (opened[0] == 1 && opened[1] == 0 && day >= 60)
        due(1);
    else if (opened[1] == 1 && opened[2] == 0 && day == 100)
        due(2);
    if (opened[3] == 0 && week >= 400)
        due(3);
    else if (opened[3] == 1 && opened[4] == 0 && week == 700)
        due(4);
    isActiveChest = false;
}

// A daily and a weekly chest due together are both presented, one after the other: the next flies
// once the chest window has closed.
void Qel_MissionManager::PresentNextDue() {
    if (dueChests_.empty()) return;
    if (ChestObj && ChestObj->object().activeInScene()) return;
    if (ChestOpenPanel && ChestOpenPanel->activeSelf()) return;
    const int n = dueChests_.front();
    // Removed before the opened test, so a chest opened in the meantime is dropped and does not
    // block those behind it.
    dueChests_.erase(dueChests_.begin());
    if (G::isOpenedChest[static_cast<size_t>(n)] == 1) return;  // opened meanwhile
    PresentChest(n);
}

void Qel_MissionManager::PresentChest(int n) {
    // Set before the flight begins, because the chest window reads this number in onEnable to
    // choose its picture.
    if (PlaceManager) PlaceManager->numberChest = n;
    if (!ChestObj) return;
    if (PlaceManager && n < static_cast<int>(PlaceManager->ChestSprite.size()))
        ChestObj->picture = PlaceManager->ChestSprite[n];
    // Without an icon for this chest the launch is given null as its starting point.
    const eng::Object* icon = n < static_cast<int>(IconChest.size()) && IconChest[n] ? &IconChest[n]->object() : nullptr;
    chestflight::launch(ChestObj->object(), icon);
}

ENG_REGISTER(Qel_MissionManager)
