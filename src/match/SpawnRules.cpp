/*
 * Picks by thresholds tested from the low end up; a count equal to the table's uncommon end leaves
 * the rare slice empty.
 */
#include "match/SpawnRules.h"

#include "player/WeaponKinds.h"

namespace match::spawn {

std::pair<int, int> lootClass(int r, int count) {
    const player::LootBands bands = player::lootBands();
    if (r < 40) return {0, bands.commonEnd};
    if (r < 90) return {bands.commonEnd, bands.uncommonEnd};
    return {bands.uncommonEnd, count};
}

int botsToSpawn(int fightersLeft, int count) {
    if (fightersLeft > 4) return count;
    if (fightersLeft >= 2) return 1;
    return 0;
}

}  // namespace match::spawn
