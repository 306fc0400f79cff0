#pragma once
#include <string>

// The bot's fixed rules that do not need a scene: what a fresh bot is given, how far it reaches, which
// kills advance which daily mission. Kept apart so the tables can be checked on their own.
namespace bots::rules {

// Skin worn for a roll r in [0, 200): -1 for none (three bots in four), else the skin number.
int skinForRoll(int r);

// What a bot set up after the tutorial starts with, by the match time t in seconds. The draw
// `randomWeapon` (0 to 2) gives a bat to one early bot in three.
enum class StartArms { Fists, Bat, Pistol, LongGun };
StartArms startingArms(float t, int randomWeapon);

// Melee reach: bare fists reach 0.7; a bat reaches 0.8, or 8 against a pistol.
float meleeReach(bool weaponInHand, int enemyClass);

// Whether a kill by the player advances mission `index`, given the name of the weapon object the
// player holds (empty: bare fists).
bool killCounts(int index, const std::string& playerWeapon);

}  // namespace bots::rules
