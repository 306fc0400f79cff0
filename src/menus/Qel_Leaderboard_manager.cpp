/*
 * Builds the leaderboard window anew each time it is enabled. The player's own row is filled from
 * the profile, the other rows are sorted by the kills written in their texts, and the best row the
 * player equals or beats is overwritten with the player's data. The row texts are the only record
 * of the others' kills, so order and places both come from parsing them.
 */
#include "menus/Qel_Leaderboard_manager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/Fields.h"
#include "platform/render/ArtCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Qel_GlobalData.h"

using Profile = Qel_GlobalData;

ENG_REGISTER(Qel_Leaderboard_manager)

namespace {
// Null when the row, the child or the component is missing, so callers can leave out parts a row
// lacks.
template <class T>
T* partOf(const eng::Object* row, size_t index) {
    eng::Object* o = row ? row->child(index) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}
void setText(const eng::Object* row, size_t index, const std::string& text) {
    if (auto* t = partOf<eng::Text>(row, index)) t->text = text;
}
// The flag picture of that code; an unknown code leaves the image as it is.
void setFlag(const eng::Object* row, size_t index, const std::string& code) {
    auto* image = partOf<eng::Image>(row, index);
    if (!image) return;
    if (const auto* info = eng::ArtCatalog::shared().find(code); info && info->flag) image->picture.name = code;
}
}  // namespace

void Qel_Leaderboard_manager::describe(eng::TypeBuilder<Qel_Leaderboard_manager>& b) {
    b.field("Player", &Qel_Leaderboard_manager::Player)
        .field("AllOtherPlayers", &Qel_Leaderboard_manager::AllOtherPlayers);
}

// Reads the leading digits only: "12 kills" counts as 12, and a text that does not start with a
// number as 0.
int Qel_Leaderboard_manager::RowKills(const eng::Object& row) {
    auto* t = partOf<eng::Text>(&row, 4);
    if (!t) return 0;
    int v = 0;
    const char* begin = t->text.data();
    std::from_chars(begin, begin + t->text.size(), v);
    return v;
}

void Qel_Leaderboard_manager::onEnable() { Refresh(); }

void Qel_Leaderboard_manager::Refresh() {
    const int kills = Profile::LeadboardKills;
    const std::string killsText = std::to_string(kills);
    // Stands only if the player beats no row; otherwise the last line of this method replaces it
    // with a place in the list.
    setText(Player.get(), 1, std::to_string(kRankBase - kills));
    setText(Player.get(), 3, Profile::Nickname);
    setFlag(Player.get(), 4, Profile::nameFlag);
    setText(Player.get(), 5, killsText);

    // Has to come before the sort, whose comparison dereferences each row.
    std::erase_if(AllOtherPlayers, [](const eng::Ref<eng::Object>& r) { return !r; });
    std::stable_sort(AllOtherPlayers.begin(), AllOtherPlayers.end(),
                     [](const eng::Ref<eng::Object>& a, const eng::Ref<eng::Object>& b) {
                         return RowKills(*a) < RowKills(*b);
                     });
    // Each row in turn goes first among its siblings, so the window lists the most kills at the top.
    for (auto& row : AllOtherPlayers) row->setAsFirstSibling();
    const int count = static_cast<int>(AllOtherPlayers.size());
    // A row's place number, when it shows one.
    for (int i = 0; i < count; ++i) setText(AllOtherPlayers[static_cast<size_t>(i)].get(), 0, std::to_string(count - i));

    int taken = -1;
    // The list ascends, so the search from the end finds the highest row within reach. With rows
    // of 3, 8 and 15 and 10 kills it stops at index 1, and the player's place is 3 - 1 = 2.
    for (int i = count - 1; i >= 0; --i)
        if (RowKills(*AllOtherPlayers[static_cast<size_t>(i)]) <= kills) {
            taken = i;
            break;
        }
    if (taken < 0) return;

    // The other rows hold the same parts one child earlier than the player's row: avatar 1 against
    // 2, name 2 against 3, flag 3 against 4, kills 4 against 5.
    eng::Object* row = AllOtherPlayers[static_cast<size_t>(taken)].get();
    auto* avatar = partOf<eng::Image>(row, 1);
    auto* playerAvatar = partOf<eng::Image>(Player.get(), 2);
    if (avatar && playerAvatar) avatar->picture = playerAvatar->picture;
    setText(row, 2, Profile::Nickname);
    setFlag(row, 3, Profile::nameFlag);
    setText(row, 4, killsText);
    setText(Player.get(), 1, std::to_string(count - taken));
}
