#pragma once
#include <utility>

// The numbers behind filling the island with loot and putting bots around the player.
namespace match::spawn {

// The slice [first, last) of the loot templates a roll r in [0, 101) draws from: common below 40,
// uncommon below 90, rare from 90 on, in the bands the weapon table gives (0..5, 6..7 and 8..end for
// the game's five weapons). `count` is the number of templates.
std::pair<int, int> lootClass(int r, int count);

// How many bots an arrival brings, given the fighters still in the match and the drawn count: all of
// them while more than four fighters are left, a single one with two to four, none with one or less.
int botsToSpawn(int fightersLeft, int count);

}  // namespace match::spawn
