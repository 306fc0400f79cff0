#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The weapon kinds of the game, one row each of assets/data/weapons.json (which the content generators
// read too): a new weapon is a row there plus its art. Rows stand in kind order, the order of the held
// copies, the weapon bar and a bot's own weapons.
namespace player {

enum class Projectile { Melee, Bullet, Blast };

struct WeaponKind {
    std::string name;        // the object name of its items, held copies and templates
    int weaponClass = 0;     // 0 melee, 1 pistol, 2 long gun
    std::string ammo;        // object name of its ammunition pick-up; empty for none
    int ammoRounds = 0;      // rounds one pick-up adds
    Projectile projectile = Projectile::Bullet;
    int mission = -1;        // the daily mission a kill holding it counts for; -1 for none
    int loot = 0;            // its place among the weapons of the island's loot list
};

// The island's loot list: every ammunition pick-up in kind order, the med kit and armour (the common
// loot), then the weapons by their loot place; the first kUncommonWeapons of them are the uncommon
// loot, the rest rare.
inline constexpr int kUncommonWeapons = 2;
struct LootBands {
    int commonEnd, uncommonEnd;  // [0, commonEnd) common, [commonEnd, uncommonEnd) uncommon, then rare
};
LootBands lootBands();

// Read from the assets once; bad content stops with the file, row and field named.
const std::vector<WeaponKind>& weaponKinds();
// Reads a weapon table file; throws eng::ContentError on bad content.
std::vector<WeaponKind> readWeaponKinds(const std::filesystem::path& file);
// The kind of this name, or null.
const WeaponKind* weaponKind(const std::string& name);

}  // namespace player
