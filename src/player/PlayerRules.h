#pragma once
#include <string>

#include "platform/core/Math.h"

// The fighter's number rules, kept free of the scene so they can be checked on their own.
namespace player {

// A stick reading: the finger's place on the stick background as fractions of its size (the
// background's pivot sits at 0.375 of its width and height, so the ring's centre reads 0.125).
struct StickReading {
    eng::Vec2 vector;  // (x, z) of the normalised reading, each in -1..1
    int output = 0;    // -1, 0 or +1: the stick is a three-position switch
};
StickReading readStick(float px, float py);

// Reserve rounds a second weapon of a carried kind adds: half, halves to even (45 -> 22, 15 -> 8).
int halfReserve(int reserve);

// A hit on a new player (level 4 or below) is cut to a fifth, halves to even (5 -> 1, 12 -> 2).
int reducedDamage(int damage, int levelPlayer);

// The magazine refill at the end of a reload. A partly filled magazine is always topped up, even if
// that takes the reserve below 0 (the weapon raises it back to 0 at the end of the frame).
void refillMagazine(int& magazine, int capacity, int& reserve);

// Bag fill in percent: reserves of the two counted weapons plus 10 per counted weapon present.
int bagLevel(float capacity, int reserve1, int reserve2, int weaponsPresent);
// Bag picture index: 0 below 25, 1 from 25 to 84, 2 from 85 on.
int bagPicture(int level);

// Weapon kinds by object name, their row in the weapon table ("Bat" 0, "Pistol" 1, "Shotgun" 2,
// "Ak47" 3, "Sniper" 4); -1 otherwise.
int weaponKindIndex(const std::string& name);
// Pick-up popup icon for a merged weapon: its own ammunition's icon ("Pistol" 0, "Shotgun" 1, "Ak47" 2,
// "Sniper" 3); a kind without ammunition shows the last ammunition icon.
int mergeIcon(const std::string& weaponName);
// The popup icon of armour: the one after every ammunition icon (the med kit's is the next).
int armorIcon();
// A melee weapon's kind (the bat), which hits instead of firing.
bool isMelee(const std::string& weaponName);

}  // namespace player
