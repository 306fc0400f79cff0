#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

// The leaderboard: the player's total kills ranked among the table's computer-made rows each time the
// window opens. The player takes over the lowest row it reaches; below every row its rank is 810 minus
// its kills.
class Qel_Leaderboard_manager : public eng::Component {
    ENG_COMPONENT(Qel_Leaderboard_manager)
public:
    static void describe(eng::TypeBuilder<Qel_Leaderboard_manager>& b);

    static constexpr int kRankBase = 810;

    eng::Ref<eng::Object> Player;                    // rank, avatar, name, flag, kills: children 1..5
    std::vector<eng::Ref<eng::Object>> AllOtherPlayers;  // avatar, name, flag, kills: children 1..4

    void onEnable() override;
    // Slots the player's row in among the table's rows (also run whenever the window is enabled).
    void Refresh();

    // The integer a row's kills text holds (0 when it holds none).
    static int RowKills(const eng::Object& row);
};
