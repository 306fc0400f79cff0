/*
 * Picks loot slices and bot numbers by fixed thresholds, from the arguments alone and with no
 * stored state.
 */
#include "match/SpawnRules.h"

namespace match::spawn {

std::pair<int, int> lootClass(int r, int count) {
    if (r < 40) return {0, 6};
    if (r < 90) return {6, 8};
    return {8, count};
}

int botsToSpawn(int fightersLeft, int count) {
    if (fightersLeft > 4) return count;
    if (fightersLeft >= 2) return 1;
    return 0;
}

}  // namespace match::spawn
