#pragma once
#include <array>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Picture.h"
#include "platform/ui/Image.h"
#include "profile/ChestKinds.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The chest window: shows a chest of one kind, opens it into four face-down cards (three free, the
// fourth turned by a rewarded video) and pays each card's coins or gems.
class Qel_PlaceOfChestManager : public eng::Component {
    ENG_COMPONENT(Qel_PlaceOfChestManager)
public:
    static void describe(eng::TypeBuilder<Qel_PlaceOfChestManager>& b);

    static eng::Ref<Qel_PlaceOfChestManager> ins;

    eng::Ref<eng::Image> ChestImage;
    eng::Ref<eng::Object> CardPanel;
    std::vector<eng::Picture> ChestSprite;
    std::vector<eng::Picture> OpenedChestSprite;
    std::vector<eng::Ref<eng::Object>> Cards;
    eng::Ref<eng::Object> BackButtonObj;
    eng::Ref<eng::Object> OkButtonObj;
    std::vector<eng::Picture> BigSpriteReward;
    std::vector<eng::Picture> SmallSpriteReward;
    int numberChest = 0;
    bool isMissionWindow = true;
    bool isOpenedChestMode = false;
    eng::Ref<eng::Animator> anim;
    std::array<int, chests::kCards> OpenedCard{};
    int numberOpenedCard = 0;
    // The object of the owned-chests list, told when the window closes.
    eng::Ref<eng::Object> CaseManager;

    void OpenChest();
    void OpenCard(int number);
    void ShiPing();
    void BackButton();
    void OpenVideoCard();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // True from the moment a chest is shown in the window until its first card has paid: only then
    // is the chest stored as spent (taken off the owned list, or a mission chest marked opened), so
    // quitting before that keeps it.
    bool chestUnpaid() const { return unpaid_; }

  private:
    void PayCard(bool coins, int amount);
    void ReturnUnpaidChest();
    eng::Routine OpenChestCorountine();
    eng::Routine FlashCorountine(eng::Ref<eng::Object> card);
    eng::Routine BackCorountine();
    void showFlash(eng::Object* card, bool on);
    bool opening_ = false;
    bool closing_ = false;
    bool unpaid_ = false;
};
