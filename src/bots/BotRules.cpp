/*
 * Fixed rules for bots that map rolls, times and weapons to results and keep no state between
 * calls.
 */
#include "bots/BotRules.h"

#include "player/WeaponKinds.h"
#include "profile/MissionKinds.h"

namespace bots::rules {

int skinForRoll(int r) {
    if (r < 150) return -1;
    // Must come before the ranges below, or 150 would fall under 160 and give 0. What remains is
    // 151-159, 161-174 and 176-194.
    if (r == 150 || r == 160 || r == 175 || r >= 195) return 9;
    if (r < 160) return 0;
    if (r < 175) return 5;
    return 7;
}

StartArms startingArms(float t, int randomWeapon) {
    if (t < 30) return randomWeapon == 2 ? StartArms::Bat : StartArms::Fists;
    if (t > 30 && t < 100) return StartArms::Pistol;
    if (t > 100) return StartArms::LongGun;
    return StartArms::Fists;  // exactly 30 or exactly 100
}

float meleeReach(bool weaponInHand, int enemyClass) {
    if (!weaponInHand) return 0.7f;
    return enemyClass == 1 ? 8.f : 0.8f;
}

bool killCounts(int index, const std::string& w) {
    switch (index) {
        case missions::Kills5: case missions::Kills15: case missions::Kills45: return true;
        case missions::FistKills: return w.empty();
        // An empty or unknown weapon never counts here.
        default: {
            // A weapon's own mission: the weapon table says which.
            const player::WeaponKind* kind = w.empty() ? nullptr : player::weaponKind(w);
            return kind && kind->mission == index;
        }
    }
}

}  // namespace bots::rules
