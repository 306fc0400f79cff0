// The weapon table: the game's rows in the order every list of held copies follows, and bad tables
// refused with the file, the row and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ContentError.h"
#include "player/WeaponKinds.h"

namespace {

namespace fs = std::filesystem;
using player::Projectile;

// The five kinds every other part numbers (held copies, weapon bar, bots' weapons) come first, in this
// order; new kinds follow them.
TEST(WeaponKinds, TheGamesFiveKindsLeadInKindOrder) {
    struct Row {
        const char* name;
        int cls;
        const char* ammo;
        int rounds;
        Projectile projectile;
        int mission;
    };
    // An empty ammo name with 0 rounds stands for a weapon without ammunition, as the bat has.
    const Row expected[] = {
        {"Bat", 0, "", 0, Projectile::Melee, 13},
        {"Pistol", 1, "pistol ammo", 30, Projectile::Bullet, 8},
        {"Shotgun", 2, "shotgun ammo", 15, Projectile::Blast, 9},
        {"Ak47", 2, "AK47 ammo", 15, Projectile::Bullet, 10},
        {"Sniper", 2, "sniper ammo", 15, Projectile::Bullet, 11},
    };
    const auto& kinds = player::weaponKinds();
    // At least five, not exactly five, so that kinds added after these pass. Being fatal, it also
    // keeps the loop from indexing past the end of a short list.
    ASSERT_GE(kinds.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(kinds[i].name, expected[i].name);
        EXPECT_EQ(kinds[i].weaponClass, expected[i].cls);
        EXPECT_EQ(kinds[i].ammo, expected[i].ammo);
        EXPECT_EQ(kinds[i].ammoRounds, expected[i].rounds);
        EXPECT_EQ(kinds[i].projectile, expected[i].projectile);
        EXPECT_EQ(kinds[i].mission, expected[i].mission);
    }
    // The lookup must return the address of the entry in the shared list, not a copy. It is
    // case-sensitive: "AK47" finds nothing, even though the ammunition of that kind is spelled
    // that way.
    EXPECT_EQ(player::weaponKind("Ak47"), &kinds[3]);
    EXPECT_EQ(player::weaponKind("AK47"), nullptr);
}

TEST(WeaponKinds, ABadTableNamesTheRowAndTheField) {
    // The row is written without its outer braces so that a case can wrap it. Being complete, it
    // gets past the reader, and the fault is then reported for the second row, weapons[1].
    const std::string good = R"("name": "Pistol", "class": 1, "ammo": {"name": "pistol ammo", "rounds": 30}, )"
                             R"("projectile": "bullet", "mission": 8, "loot": 0)";
    struct Case {
        const char* what;
        std::string text;
        const char* where;
        const char* field;
    };
    // Rows count from 0, and a fault in the file or its list has an empty path. Several rows break
    // off after their fault, so these cases also fix the order of the checks: class 3 must be
    // reported before the missing ammo, projectile and mission.
    const Case cases[] = {
        {"not JSON", "{\"weapons\": [", "", ""},
        {"no list", R"({"weapons": {}})", "", "weapons"},
        {"an empty list", R"({"weapons": []})", "", "weapons"},
        {"a row without a name", R"({"weapons": [{)" + good + R"(}, {"class": 1}]})", "weapons[1]", "name"},
        {"a class out of range", R"({"weapons": [{"name": "X", "class": 3}]})", "weapons[0]", "class"},
        {"ammunition without rounds", R"({"weapons": [{"name": "X", "class": 1, "ammo": {"name": "x ammo"}}]})",
         "weapons[0].ammo", "rounds"},
        {"an unknown projectile",
         R"({"weapons": [{"name": "X", "class": 1, "ammo": null, "projectile": "laser", "mission": -1}]})",
         "weapons[0]", "projectile"},
        {"a mission as text",
         R"({"weapons": [{"name": "X", "class": 1, "ammo": null, "projectile": "bullet", "mission": "8"}]})",
         "weapons[0]", "mission"},
    };
    const fs::path dir = fs::temp_directory_path() / "redazev-weapon-kinds";
    fs::create_directories(dir);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate file per case lets the check on the error's file name tell this case's table
        // from the earlier ones.
        const fs::path file = dir / ("weapons" + std::to_string(n++) + ".json");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read.
        std::ofstream(file) << c.text;
        try {
            player::readWeaponKinds(file);
            // Reached only when the bad table was accepted without an exception. It does not stop
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const eng::ContentError& e) {
            // File, object path and field are compared separately, so a right message about the
            // wrong row still fails. For text that is not JSON, only the file is known.
            EXPECT_EQ(e.file(), file.string());
            EXPECT_EQ(e.objectPath(), c.where);
            EXPECT_EQ(e.field(), c.field);
        }
    }
    fs::remove_all(dir);
}

}  // namespace
