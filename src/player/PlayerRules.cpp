/*
 * Works out the fighter's numbers from plain arguments, changing only the magazine and reserve
 * passed by reference; icon indexes follow the order of the weapon kinds table.
 */
#include "player/PlayerRules.h"

#include "platform/core/NumberText.h"
#include "player/WeaponKinds.h"

namespace player {

StickReading readStick(float px, float py) {
    // Maps the centre, 0.125, to 0: 0.5 reads 0.75 and switches to 1, while 0.25 reads 0.25 and
    // stays 0.
    eng::Vec2 v{2 * px - 0.25f, 2 * py - 0.25f};
    if (v.length() > 1) v = v.normalized();
    return {v, eng::roundHalfEven(v.x)};
}

int halfReserve(int reserve) { return eng::roundHalfEven(reserve * 0.5); }

int reducedDamage(int damage, int levelPlayer) {
    if (levelPlayer > 4) return damage;
    return eng::roundHalfEven(static_cast<float>(damage) * 0.2f);
}

void refillMagazine(int& magazine, int capacity, int& reserve) {
    // With capacity 8, magazine 0 and reserve 5 give 5 and 0; magazine 3 and reserve 2 give 8 and
    // -3.
    if (reserve >= capacity || magazine != 0) {
        reserve = reserve + magazine - capacity;
        magazine = capacity;
    } else {
        magazine = reserve;
        reserve = 0;
    }
}

int bagLevel(float capacity, int reserve1, int reserve2, int weaponsPresent) {
    // Capacity must be above 0; the result is not capped at 100.
    return eng::roundHalfEven((100.f / capacity) * static_cast<float>(reserve1 + reserve2 + 10 * weaponsPresent));
}

int bagPicture(int level) { return level < 25 ? 0 : (level < 85 ? 1 : 2); }

int weaponKindIndex(const std::string& name) {
    const auto& kinds = weaponKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name) return static_cast<int>(i);
    return -1;
}

// Counts the kinds with ammunition that come before the named one.
int mergeIcon(const std::string& weaponName) {
    int icon = 0;
    for (const auto& k : weaponKinds()) {
        if (k.ammo.empty()) continue;
        if (k.name == weaponName) return icon;
        ++icon;
    }
    return icon - 1;
}

int armorIcon() {
    int icons = 0;
    for (const auto& k : weaponKinds()) icons += k.ammo.empty() ? 0 : 1;
    return icons;
}

bool isMelee(const std::string& weaponName) {
    const WeaponKind* k = weaponKind(weaponName);
    return k && k->projectile == Projectile::Melee;
}

}  // namespace player
