#pragma once
#include <array>

// The chest kinds and the cards a chest opens into: each kind's count of owned chests in the profile
// (ChestCount, "ChestCount" and its number), what its cards pay, and how many a fresh profile owns.
// A new chest kind is a row here; a new card is a higher count below and one more card in the chest
// window's scene.
namespace chests {

struct Range {
    int from, to;  // both ends paid
};
struct ChestKind {
    Range coins, gems;  // a card pays coins four times in five, else gems
    int ownedAtStart;
};

inline constexpr std::array<ChestKind, 5> kinds{{
    {{5, 24}, {1, 2}, 1},
    {{15, 44}, {1, 4}, 1},
    {{25, 79}, {3, 7}, 0},
    {{50, 99}, {5, 9}, 0},
    {{80, 149}, {8, 14}, 0},
}};
inline constexpr int kKinds = static_cast<int>(kinds.size());

// The cards of one opening: the free ones first, then the one a rewarded video turns.
inline constexpr int kFreeCards = 3;
inline constexpr int kCards = kFreeCards + 1;
inline constexpr int kVideoCard = kCards - 1;

}  // namespace chests
