#pragma once
#include <array>

// The daily missions' catalogue: the fourteen kinds, each with the counter it keeps in the profile's
// MissionValue (under "MissionValue" and its number), its goal, icon and reward; its card texts are the
// text catalogue's "mission.N.title" and "mission.N.goal". A new mission kind is a name here, a row of
// the table below and its two texts, plus the code that advances its counter.
namespace missions {

enum Kind : int {
    Kills5,        // bots killed by the player
    Kills15,       // the same counter goal, longer
    Kills45,
    Heals,         // presses of the heal button below full health
    Win,           // set when the player is the last one alive
    Coins,         // coins won at match end, the doubled reward included
    Play,          // set when a match starts
    Armor,         // set when the player picks up armour
    PistolKills,   // kills holding the weapon of this mission (the weapon table names it)
    ShotgunKills,
    Ak47Kills,
    SniperKills,
    FistKills,     // kills with no weapon in hand
    BatKills,
    Count
};

struct Mission {
    int goal;  // the counter's value that makes the mission claimable
    int icon;  // which of the window's three icon pictures
    int stars;
    int coins;
    float experience;
};

inline constexpr std::array<Mission, Count> catalogue{{
    {5, 0, 20, 10, 0.3f},  // Kills5
    {15, 0, 20, 10, 0.3f},  // Kills15
    {45, 0, 20, 10, 0.3f},  // Kills45
    {5, 1, 20, 10, 0.3f},  // Heals
    {1, 1, 20, 10, 0.3f},  // Win
    {100, 2, 20, 10, 0.3f},  // Coins
    {1, 1, 20, 10, 0.3f},  // Play
    {1, 1, 20, 10, 0.3f},  // Armor
    {5, 0, 20, 10, 0.3f},  // PistolKills
    {5, 0, 20, 10, 0.3f},  // ShotgunKills
    {5, 0, 20, 10, 0.3f},  // Ak47Kills
    {5, 0, 20, 10, 0.3f},  // SniperKills
    {3, 1, 20, 10, 0.3f},  // FistKills
    {5, 0, 20, 10, 0.3f},  // BatKills
}};

}  // namespace missions
