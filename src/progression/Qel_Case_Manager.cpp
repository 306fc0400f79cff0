/*
 * Keeps the list of owned chests in step with the profile's ChestCount and sends a tapped chest
 * off to be opened. Refresh sets rows, counts and list height when the list is enabled and after a
 * chest is taken. SelectedChest hands the kind and the open mode to PlaceManager, and update then
 * moves the flying image frame by frame towards the chest window. ChestBusy ties these together by
 * refusing a new tap until flight and window are both done.
 */
#include "progression/Qel_Case_Manager.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "profile/Qel_GlobalData.h"
#include "progression/ChestFlight.h"
#include "progression/Qel_MissionManager.h"
#include "progression/Qel_PlaceOfChestManager.h"
#include "profile/ChestKinds.h"

using G = Qel_GlobalData;

void Qel_Case_Manager::describe(eng::TypeBuilder<Qel_Case_Manager>& b) {
    using C = Qel_Case_Manager;
    b.field("AllChest", &C::AllChest)
        .field("ChestObj", &C::ChestObj)
        .field("OpenedChestPanel", &C::OpenedChestPanel)
        .field("CountsChestText", &C::CountsChestText)
        .field("PlaceManager", &C::PlaceManager)
        .field("_content", &C::_content)
        .field("TextNoChest", &C::TextNoChest)
        .field("Coin", &C::Coin)
        .field("Gems", &C::Gems)
        .field("MenuOrigin", &C::MenuOrigin)
        .field("flySpeed", &C::flySpeed)
        .field("rowHeight", &C::rowHeight)
        .operation("SelectedChest", &C::SelectedChest)
        .operation("InitCountChest", &C::InitCountChest);
}

void Qel_Case_Manager::onEnable() { Refresh(); }

void Qel_Case_Manager::Refresh() {
    for (int i = 0; i < chests::kKinds && i < static_cast<int>(AllChest.size()); ++i) {
        // AllChest holds the chest inside a row, so the object to show or hide is its parent.
        eng::Object* row = AllChest[i] ? AllChest[i]->parent() : nullptr;
        if (!row) continue;
        const bool owned = G::ChestCount[i] > 0;
        if (row->activeSelf() != owned) row->setActive(owned);
        if (owned && i < static_cast<int>(CountsChestText.size()) && CountsChestText[i])
            CountsChestText[i]->text = std::to_string(G::ChestCount[i]);
    }
    if (_content) {
        int shown = 0;
        // The height follows the active children, so it is taken after the rows are switched:
        // three shown at 130 each give 390.
        for (auto& c : _content->object().children()) shown += c->activeSelf();
        _content->sizeDelta.y = rowHeight * static_cast<float>(shown);
        _content->changed();
    }
    InitCountChest();
}

void Qel_Case_Manager::InitCountChest() {
    if (!TextNoChest) return;
    bool none = true;
    for (int n : G::ChestCount) none = none && n < 1;
    // Taking the last chest empties the counts while its window is still to come, so the text
    // stays hidden during the open mode.
    const bool opening = PlaceManager && PlaceManager->isOpenedChestMode;
    TextNoChest->setActive(none && !opening);
}

// True while a chest is on its way to the chest window or the window is open: a tap on a row then
// must not take a second chest.
bool Qel_Case_Manager::ChestBusy() const {
    if (ChestObj && ChestObj->object().activeInScene()) return true;
    if (OpenedChestPanel && OpenedChestPanel->activeSelf()) return true;
    return PlaceManager && PlaceManager->isOpenedChestMode;
}

void Qel_Case_Manager::SelectedChest(int n) {
    // Refused before anything changes, so a count cannot drop below zero here.
    if (n < 0 || n >= chests::kKinds || G::ChestCount[n] < 1 || ChestBusy()) return;
    if (PlaceManager) PlaceManager->numberChest = n;
    if (ChestObj) {
        if (PlaceManager && n < static_cast<int>(PlaceManager->ChestSprite.size()))
            ChestObj->picture = PlaceManager->ChestSprite[n];
        // The flight starts from the row's chest, so it is launched before Refresh can hide that
        // row.
        eng::Object* from = n < static_cast<int>(AllChest.size()) ? AllChest[n].get() : nullptr;
        chestflight::launch(ChestObj->object(), from);
    }
    // The list shows the chest taken at once; the store keeps it until its first card pays.
    G::ChestCount[n] -= 1;
    if (PlaceManager)
        PlaceManager->isOpenedChestMode = true;
    else
        G::Write(G::ChestCount, n, G::ChestCount[n]);  // no window to open it: spent now
    Refresh();
    if (auto* missions = scene().findComponent<Qel_MissionManager>()) missions->CheckNewReward();
}

void Qel_Case_Manager::update() {
    if (ChestObj) chestflight::step(ChestObj->object(), MenuOrigin.get(), flySpeed, OpenedChestPanel.get());
    // Read afresh each frame, so coins and gems paid elsewhere show up without a call to this
    // class.
    if (Coin) Coin->text = std::to_string(G::Coin);
    if (Gems) Gems->text = std::to_string(G::Diamond);
}

ENG_REGISTER(Qel_Case_Manager)
