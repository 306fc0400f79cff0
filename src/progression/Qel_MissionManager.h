#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Qel_PlaceOfChestManager.h"
#include "profile/MissionKinds.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The missions window: five missions a day from a catalogue of fourteen, their cards with progress
// and claims, the daily and weekly stars, the five mission chests they earn (flown to the chest
// window), and the two badges of the main page.
class Qel_MissionManager : public eng::Component {
    ENG_COMPONENT(Qel_MissionManager)
public:
    static void describe(eng::TypeBuilder<Qel_MissionManager>& b);
    static constexpr int kMissions = missions::Count;
    static constexpr int kSlots = 5;
    // Goal of each mission, with its progress text ("/5"), from the catalogue (profile/MissionKinds.h).
    static const std::array<int, kMissions> kGoal;
    // The text catalogue keys of mission m's title and goal ("mission.<m>.title", "mission.<m>.goal").
    static std::string TitleKey(int mission);
    static std::string GoalKey(int mission);

    // Catalogue.
    std::vector<std::string> titleMission;
    std::vector<std::string> descriptionMission;
    std::vector<int> coinMission;
    std::vector<float> expMission;
    std::vector<int> starMission;
    std::vector<eng::Picture> missionIcon;
    std::vector<eng::Picture> IconMission;  // three pictures: kills, feats, coins

    // Mission day and week start: midnights on the clock.
    int64_t newDay = 0;
    int64_t newWeek = 0;

    eng::Ref<eng::Object> MissionWindow;
    eng::Ref<eng::Object> CaseMission;
    eng::Ref<eng::Text> DayliStarText;
    eng::Ref<eng::Text> WeekStarText;
    eng::Ref<eng::Image> DayliSliderImage;
    eng::Ref<eng::Object> WarningMission;
    eng::Ref<eng::Object> WarningChest;
    std::vector<eng::Ref<eng::Image>> IconChest;
    std::vector<eng::Picture> ChestSprite;
    eng::Ref<eng::Image> ChestObj;
    eng::Ref<eng::Object> ChestOpenPanel;
    eng::Ref<Qel_PlaceOfChestManager> PlaceManager;
    bool isActiveChest = false;

    // The point the flying chest makes for (the menu's centre; none: the world origin) and its speed
    // in canvas pixels per second.
    eng::Ref<eng::Object> MenuOrigin;
    float flySpeed = 720;

    void CheckComplitedMission();
    void GetGift(eng::Object* card);
    void CheckNewReward();

    void start() override;
    void update() override;

private:
    void StartMissionDay();
    void StartWeek();
    void DrawMissions();
    void BuildCard(int slot);
    void RebuildCards();
    void RefreshStars();
    void ChestIcons();
    void ChestCheck();
    void PresentChest(int n);
    void PresentNextDue();
    // Chests found due and not yet presented, first due first: one flies at a time.
    std::vector<int> dueChests_;
    eng::Object* card(int slot) const;
    bool DebugStarsPressed() const;
};
