#pragma once
#include <array>

// The daily missions' catalogue: the fourteen kinds, each with the counter it keeps in the profile's
// MissionValue (under "MissionValue" and its number), its goal, card texts, icon and reward. A new
// mission kind is a name here and a row of the table below, plus the code that advances its counter.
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
    const char* title;
    const char* description;
    int goal;
    int icon;  // which of the window's three icon pictures
    int stars;
    int coins;
    float experience;
};

inline constexpr std::array<Mission, Count> catalogue{{
    {"young people", "Destroy 5 enemies", 5, 0, 20, 10, 0.3f},
    {"Sergeant", "Destroy 15 enemies", 15, 0, 20, 10, 0.3f},
    {"Killer", "Destroy 45 enemies", 45, 0, 20, 10, 0.3f},
    {"Patient", "Heal the wound 5 times", 5, 1, 20, 10, 0.3f},
    {"Chick winner", "Win this round", 1, 1, 20, 10, 0.3f},
    {"buyer", "Accumulate 100 BP", 100, 2, 20, 10, 0.3f},
    {"Start the game", "Play a game", 1, 1, 20, 10, 0.3f},
    {"Explorer armor", "Find and use armor", 1, 1, 20, 10, 0.3f},
    {"Pistol lovers", "Destroy 5 enemies with a pistol", 5, 0, 20, 10, 0.3f},
    {"Shotgun lovers", "Destroy 5 enemies with a shotgun", 5, 0, 20, 10, 0.3f},
    {"ak47 lovers", "Destroy 5 enemies with AK47", 5, 0, 20, 10, 0.3f},
    {"Sniper lovers", "Destroy 5 enemies with a sniper", 5, 0, 20, 10, 0.3f},
    {"Fist lovers", "Destroy 3 enemies with your fist", 3, 1, 20, 10, 0.3f},
    {"bodyguard", "Destroy 5 enemies with bats", 5, 0, 20, 10, 0.3f},
}};

}  // namespace missions
