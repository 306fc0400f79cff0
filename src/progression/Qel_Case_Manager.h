#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Qel_PlaceOfChestManager.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The rewards screen's list of owned chests, one row per kind with its count; a pressed row flies its
// chest to the chest window, which opens it.
class Qel_Case_Manager : public eng::Component {
    ENG_COMPONENT(Qel_Case_Manager)
public:
    static void describe(eng::TypeBuilder<Qel_Case_Manager>& b);

    std::vector<eng::Ref<eng::Object>> AllChest;
    eng::Ref<eng::Image> ChestObj;
    eng::Ref<eng::Object> OpenedChestPanel;
    std::vector<eng::Ref<eng::Text>> CountsChestText;
    eng::Ref<Qel_PlaceOfChestManager> PlaceManager;
    eng::Ref<eng::RectTransform> _content;
    eng::Ref<eng::Object> TextNoChest;
    eng::Ref<eng::Text> Coin;
    eng::Ref<eng::Text> Gems;
    // The point the flying chest makes for (none: the world origin), and its speed in canvas pixels.
    eng::Ref<eng::Object> MenuOrigin;
    float flySpeed = 720;
    float rowHeight = 130;

    void SelectedChest(int number);
    void InitCountChest();

    // Rows and counts from the profile's chests.
    void Refresh();

    void onEnable() override;
    void update() override;

  private:
    bool ChestBusy() const;
};
