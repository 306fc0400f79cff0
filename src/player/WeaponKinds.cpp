/*
 * Turns the weapon table in the assets into typed rows and answers lookups over them. The first
 * call of weaponKinds() reads the file and keeps the rows for the whole process; weaponKind() and
 * lootBands() go through it, so they can set off that read too. A bad row throws from the helpers
 * under readKind, so a caller gets the complete table or an exception, never a part of it.
 */
#include "player/WeaponKinds.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace player {
namespace {

using nlohmann::json;

// Tells an absent key from a null value: null is returned like any other, which lets readKind
// accept a null "ammo". The result refers into the row and lives no longer than it does.
const json& field(const json& row, const char* name, const std::string& file, const std::string& where) {
    if (!row.is_object() || !row.contains(name)) throw eng::ContentError(file, where, name, "missing");
    return row[name];
}

int wholeNumber(const json& v, const char* name, const std::string& file, const std::string& where) {
    // The JSON type decides, not the value: 3 passes, while 3.0 is parsed as a float and refused.
    if (!v.is_number_integer()) throw eng::ContentError(file, where, name, "expected a whole number");
    return v.get<int>();
}

std::string text(const json& v, const char* name, const std::string& file, const std::string& where) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        throw eng::ContentError(file, where, name, "expected a name");
    return v.get<std::string>();
}

WeaponKind readKind(const json& row, const std::string& file, const std::string& where) {
    WeaponKind k;
    k.name = text(field(row, "name", file, where), "name", file, where);
    k.weaponClass = wholeNumber(field(row, "class", file, where), "class", file, where);
    if (k.weaponClass < 0 || k.weaponClass > 2) throw eng::ContentError(file, where, "class", "expected 0, 1 or 2");
    const json& ammo = field(row, "ammo", file, where);
    // Null means no ammunition and leaves the empty name that lootBands() tests for.
    if (!ammo.is_null()) {
        k.ammo = text(field(ammo, "name", file, where + ".ammo"), "name", file, where + ".ammo");
        k.ammoRounds = wholeNumber(field(ammo, "rounds", file, where + ".ammo"), "rounds", file, where + ".ammo");
    }
    const std::string projectile = text(field(row, "projectile", file, where), "projectile", file, where);
    if (projectile == "melee") k.projectile = Projectile::Melee;
    else if (projectile == "bullet") k.projectile = Projectile::Bullet;
    else if (projectile == "blast") k.projectile = Projectile::Blast;
    else throw eng::ContentError(file, where, "projectile", "expected melee, bullet or blast");
    k.mission = wholeNumber(field(row, "mission", file, where), "mission", file, where);
    k.loot = wholeNumber(field(row, "loot", file, where), "loot", file, where);
    return k;
}

}  // namespace

std::vector<WeaponKind> readWeaponKinds(const std::filesystem::path& path) {
    const std::string file = path.string();
    const json& doc = eng::SceneLoader::readJson(path);
    if (!doc.is_object() || !doc.contains("weapons") || !doc["weapons"].is_array() || doc["weapons"].empty())
        throw eng::ContentError(file, "", "weapons", "expected a list of weapon kinds");
    std::vector<WeaponKind> kinds;
    for (size_t i = 0; i < doc["weapons"].size(); ++i)
        kinds.push_back(readKind(doc["weapons"][i], file, "weapons[" + std::to_string(i) + "]"));
    return kinds;
}

const std::vector<WeaponKind>& weaponKinds() {
    // If reading throws, the static stays uninitialised and the next call reads the file again.
    static const std::vector<WeaponKind> kinds = readWeaponKinds(eng::engine().assetsDir() / "data" / "weapons.json");
    return kinds;
}

LootBands lootBands() {
    int ammo = 0;
    for (const auto& k : weaponKinds()) ammo += k.ammo.empty() ? 0 : 1;
    // With four rows that name ammunition, common is 6 and the result {6, 8}: places 0 to 5 are
    // common, 6 and 7 uncommon, 8 onwards rare.
    const int common = ammo + 2;  // the med kit and armour
    return {common, common + kUncommonWeapons};
}

// The pointer leads into the static table and stays valid while the process runs. Should two rows
// share a name, the earlier one wins.
const WeaponKind* weaponKind(const std::string& name) {
    for (const auto& k : weaponKinds())
        if (k.name == name) return &k;
    return nullptr;
}

}  // namespace player
