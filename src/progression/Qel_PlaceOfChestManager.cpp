/*
 * Takes one chest from closed picture to paid cards. Showing the window marks the chest unpaid,
 * OpenChest reveals the cards after a timed animation, and each card rolls its own prize and pays
 * at once. The first payment also records the chest as spent; closing before that hands it back.
 * numberChest and isOpenedChestMode describe the chest and must be right before the window is
 * shown and until it closes, as paying and returning both depend on them.
 */
#include "progression/Qel_PlaceOfChestManager.h"

#include "host_bridge/AndroidAdsBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "profile/Qel_GlobalData.h"
#include "progression/Qel_Case_Manager.h"
#include "profile/ChestKinds.h"

using G = Qel_GlobalData;

eng::Ref<Qel_PlaceOfChestManager> Qel_PlaceOfChestManager::ins;

namespace {

using chests::Range;

// Passes null through, as animatorOf does, so a card that lacks part of its layout skips that
// picture or text and still pays.
eng::Object* childOf(eng::Object* o, size_t i) { return o ? o->child(i) : nullptr; }
eng::Animator* animatorOf(eng::Object* o) { return o ? o->getComponent<eng::Animator>() : nullptr; }

void setPicture(eng::Object* o, const std::vector<eng::Picture>& list, size_t i) {
    if (!o || i >= list.size()) return;
    if (auto* img = o->getComponent<eng::Image>()) img->picture = list[i];
}

}  // namespace

void Qel_PlaceOfChestManager::describe(eng::TypeBuilder<Qel_PlaceOfChestManager>& b) {
    using P = Qel_PlaceOfChestManager;
    b.field("ChestImage", &P::ChestImage)
        .field("CardPanel", &P::CardPanel)
        .field("ChestSprite", &P::ChestSprite)
        .field("OpenedChestSprite", &P::OpenedChestSprite)
        .field("Cards", &P::Cards)
        .field("BackButtonObj", &P::BackButtonObj)
        .field("OkButtonObj", &P::OkButtonObj)
        .field("BigSpriteReward", &P::BigSpriteReward)
        .field("SmallSpriteReward", &P::SmallSpriteReward)
        .field("numberChest", &P::numberChest)
        .field("isMissionWindow", &P::isMissionWindow)
        .field("isOpenedChestMode", &P::isOpenedChestMode)
        .field("anim", &P::anim)
        .field("OpenedCard", &P::OpenedCard)
        .field("numberOpenedCard", &P::numberOpenedCard)
        .field("CaseManager", &P::CaseManager)
        .operation("OpenChest", &P::OpenChest)
        .operation("OpenCard", &P::OpenCard)
        .operation("ShiPing", &P::ShiPing)
        .operation("BackButton", &P::BackButton);
}

void Qel_PlaceOfChestManager::awake() {
    ins = this;
    // Registers for video answer 2, the same number ShiPing sets before it asks for a video; the
    // two must change together.
    AndroidAdsBridge::answerVideo(2, *this, [this] { OpenVideoCard(); });
}

void Qel_PlaceOfChestManager::onEnable() {
    // Armed at each showing, which is why hiding the window has to settle the previous chest
    // first.
    unpaid_ = true;
    if (ChestImage && numberChest >= 0 && numberChest < static_cast<int>(ChestSprite.size()))
        ChestImage->picture = ChestSprite[numberChest];
}

// Closed by the closing routine or by anything else (the back key): the next chest starts clean.
void Qel_PlaceOfChestManager::onDisable() {
    // Comes before the resets below, since it reads isOpenedChestMode and opening_ to decide where
    // the chest goes back.
    ReturnUnpaidChest();
    OpenedCard = {};
    numberOpenedCard = 0;
    isOpenedChestMode = false;
    opening_ = false;
    closing_ = false;
}

// A window closed before any card paid (the back key) gives its chest back: to the owned list, or
// to the missions window, which presents it again. The store never took it.
void Qel_PlaceOfChestManager::ReturnUnpaidChest() {
    if (!unpaid_) return;
    // Cleared at once so a chest is returned a single time: the closing routine calls this, and
    // hiding the window then calls it again through onDisable.
    unpaid_ = false;
    if (numberChest < 0 || numberChest >= chests::kKinds) return;
    const auto n = static_cast<size_t>(numberChest);
    if (isOpenedChestMode) {
        G::ChestCount[n] = G::Sum(G::ChestCount[n], 1);
        isOpenedChestMode = false;
        if (CaseManager && CaseManager->activeInScene())
            if (auto* list = CaseManager->getComponent<Qel_Case_Manager>()) list->Refresh();
    } else if (isMissionWindow && opening_) {
        // Undoes the mark that OpenChestCorountine may have set in memory. If opening never began
        // there is no mark to undo, hence the test of opening_.
        G::isOpenedChest[n] = 0;
    }
}

void Qel_PlaceOfChestManager::OpenChest() {
    if (opening_) return;  // one opening per chest
    opening_ = true;
    startRoutine(OpenChestCorountine());
}

// The cards appear 1.75 seconds after the tap: one second on the opened picture, then 0.75 for the
// animation.
eng::Routine Qel_PlaceOfChestManager::OpenChestCorountine() {
    if (ChestImage && numberChest >= 0 && numberChest < static_cast<int>(OpenedChestSprite.size()))
        ChestImage->picture = OpenedChestSprite[numberChest];
    co_await eng::WaitSeconds{1};
    if (anim) anim->play("Close");
    co_await eng::WaitSeconds{0.75f};
    if (CardPanel) CardPanel->setActive(true);
    // A chest earned in the missions window counts as opened once its cards are out; the store keeps
    // that with the first card's pay (one from the owned list was already taken off the list).
    if (isMissionWindow && !isOpenedChestMode && numberChest >= 0 && numberChest < chests::kKinds)
        G::isOpenedChest[static_cast<size_t>(numberChest)] = 1;
}

// Rolls and pays one card. A number outside the list or a free card already turned is ignored, so
// a second tap does not pay again.
void Qel_PlaceOfChestManager::OpenCard(int k) {
    const int r = eng::engine().random().range(0, 100);
    if (k < 0 || k >= static_cast<int>(Cards.size()) || k >= chests::kCards || OpenedCard[k] == 1) return;
    eng::Object* card = Cards[k].get();
    if (numberChest >= 0 && numberChest < chests::kKinds) {
        // The roll runs from 0 to 99, so 80 values in 100 give coins and the other 20 give gems.
        const bool coins = r < 80;
        const Range span = coins ? chests::kinds[numberChest].coins : chests::kinds[numberChest].gems;
        // The upper bound of range is exclusive, so 1 is added to let the span's highest amount
        // come up.
        const int amount = eng::engine().random().range(span.from, span.to + 1);
        eng::Object* face = childOf(card, 0);
        eng::Object* box = childOf(face, 1);
        setPicture(childOf(face, 0), BigSpriteReward, coins ? 0 : 1);
        setPicture(childOf(box, 1), SmallSpriteReward, coins ? 0 : 1);
        if (auto* text = childOf(box, 0) ? childOf(box, 0)->getComponent<eng::Text>() : nullptr)
            text->text = std::to_string(amount);
        PayCard(coins, amount);
        if (numberChest == 0) {
            showFlash(card, true);
            startRoutine(FlashCorountine(card));
        }
    }
    // The video card is neither counted nor marked here; OpenVideoCard does the marking. The count
    // therefore reaches kFreeCards through the free cards alone, and the closing buttons appear
    // without a video being watched.
    if (k != chests::kVideoCard) {
        ++numberOpenedCard;
        if (auto* a = animatorOf(card)) a->play("Open");
        OpenedCard[k] = 1;
    }
    if (numberOpenedCard == chests::kFreeCards) {
        if (BackButtonObj) BackButtonObj->setActive(true);
        if (OkButtonObj) OkButtonObj->setActive(true);
    }
}

// The card's coins or gems, and with the first card the chest itself, in one commit.
void Qel_PlaceOfChestManager::PayCard(bool coins, int amount) {
    G::Transaction whole;
    G::Add(coins ? G::Coin : G::Diamond, amount);
    // Later cards of the same chest stop here with just their coins or gems added.
    if (!unpaid_ || numberChest < 0 || numberChest >= chests::kKinds) return;
    unpaid_ = false;
    const auto n = static_cast<size_t>(numberChest);
    if (isOpenedChestMode)
        G::Write(G::ChestCount, numberChest, G::ChestCount[n]);
    else if (isMissionWindow)
        G::Write(G::isOpenedChest, numberChest, 1);
}

void Qel_PlaceOfChestManager::ShiPing() {
    AndroidAdsBridge::ShiPin_Id = 2;
    // Without a bridge no video is requested and the card stays face down.
    if (auto* bridge = AndroidAdsBridge::m_AndroidAdsBridge.get()) bridge->ShiPinShow();
}

void Qel_PlaceOfChestManager::OpenVideoCard() {
    // One completed video turns and pays the video card once, while its cards are on show.
    if (Cards.size() < chests::kCards || OpenedCard[chests::kVideoCard] == 1 || !CardPanel || !CardPanel->activeInScene()) return;
    // Must run before the card is marked as opened below, because OpenCard refuses a marked card
    // and would pay nothing.
    OpenCard(chests::kVideoCard);
    eng::Object* card = Cards[chests::kVideoCard].get();
    showFlash(card, true);
    startRoutine(FlashCorountine(card));
    if (auto* a = animatorOf(card)) a->play("Open");
    OpenedCard[chests::kVideoCard] = 1;
}

// The two flash objects are children 2 and 3 of the card's face, after the big picture and the
// prize box.
void Qel_PlaceOfChestManager::showFlash(eng::Object* card, bool on) {
    eng::Object* face = childOf(card, 0);
    for (size_t i : {2u, 3u})
        if (eng::Object* f = childOf(face, i)) f->setActive(on);
}

// Hides the flash half a second after it was shown. The loop has no exit of its own and lasts
// until the window is hidden.
eng::Routine Qel_PlaceOfChestManager::FlashCorountine(eng::Ref<eng::Object> card) {
    for (;;) {
        co_await eng::WaitSeconds{0.5f};
        if (card) showFlash(card.get(), false);
    }
}

void Qel_PlaceOfChestManager::BackButton() {
    // A second tap during the closing second would otherwise start a second closing routine.
    if (closing_) return;
    closing_ = true;
    startRoutine(BackCorountine());
}

eng::Routine Qel_PlaceOfChestManager::BackCorountine() {
    // Done first, while the mode flags still tell where the chest came from; they are cleared
    // further down.
    ReturnUnpaidChest();
    if (CardPanel) CardPanel->setActive(false);
    if (anim) anim->play("Back");
    for (auto& c : Cards)
        if (c) c->setActive(false);
    co_await eng::WaitSeconds{1};
    // The cards are switched back on while their panel is still hidden, so they are ready for the
    // next chest without being seen now.
    for (auto& c : Cards)
        if (c) c->setActive(true);
    OpenedCard = {};
    numberOpenedCard = 0;
    if (BackButtonObj) BackButtonObj->setActive(false);
    if (OkButtonObj) OkButtonObj->setActive(false);
    isOpenedChestMode = false;
    opening_ = false;
    closing_ = false;
    if (CaseManager && CaseManager->activeInScene())
        if (auto* list = CaseManager->getComponent<Qel_Case_Manager>()) list->InitCountChest();
    // Last: hiding the window ends this routine and the cards' flashes.
    object().setActive(false);
}

ENG_REGISTER(Qel_PlaceOfChestManager)
