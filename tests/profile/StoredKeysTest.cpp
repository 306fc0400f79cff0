// The stored keys: the names the code uses against the fixture of every key the game keeps (kind,
// entries, fresh value), and a day of menu windows and a match that write only those keys.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "profile/MissionKinds.h"
#include "profile/Qel_GlobalData.h"
#include "profile/StoredKeys.h"
#include "tests/app/RunBinary.h"

namespace {

using nlohmann::json;

json fixture() {
    std::ifstream in(std::string(REDAZEV_TEST_DATA) + "/../fixtures/stored_keys.json");
    return json::parse(in)["keys"];
}

std::string kindName(keys::Kind k) {
    switch (k) {
        case keys::Kind::Int: return "int";
        case keys::Kind::Float: return "float";
        case keys::Kind::Text: return "text";
    }
    return "?";
}

TEST(StoredKeys, TheCodeNamesEveryKeyOfTheFixtureWithItsKindAndEntries) {
    std::map<std::string, const keys::StoredKey*> named;
    for (const auto& k : keys::all) EXPECT_TRUE(named.emplace(std::string(k.name), &k).second) << k.name << " twice";
    const json expected = fixture();
    for (const auto& e : expected) {
        const std::string key = e["key"];
        SCOPED_TRACE(key);
        auto it = named.find(key);
        ASSERT_NE(it, named.end()) << "not named in profile/StoredKeys.h";
        EXPECT_EQ(kindName(it->second->kind), e["kind"].get<std::string>());
        EXPECT_EQ(it->second->entries, e.value("entries", 1));
        named.erase(it);
    }
    for (const auto& [key, k] : named) ADD_FAILURE() << key << " is named but not in the fixture";
}

// The profile's own table starts every stored field from the fixture's fresh value.
TEST(StoredKeys, TheProfileStartsFromTheFixturesFreshValues) {
    std::map<std::string, json> fresh;
    for (const auto& e : fixture()) fresh[e["key"]] = e["fresh"];
    const json profile = Qel_GlobalData::StoredFreshValues();
    EXPECT_GE(profile.size(), 20u);
    for (const auto& [key, value] : profile.items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(fresh.count(key)) << "the profile stores a key the fixture does not know";
        if (value.is_number_float())
            EXPECT_FLOAT_EQ(value.get<float>(), fresh[key].get<float>());
        else
            EXPECT_EQ(value, fresh[key]);
    }
}

// A key written under a misspelt name is a key the next launch never reads: a launch through the
// menu's windows (calendar, timed video, missions, chests) and a match writes only named keys, each of
// its kind.
TEST(StoredKeys, ALaunchWritesOnlyNamedKeysOfTheirKind) {
    std::map<std::string, std::string> kinds;
    for (const auto& k : keys::all) {
        if (k.entries == 1) kinds[std::string(k.name)] = kindName(k.kind);
        for (int i = 0; k.entries > 1 && i < k.entries; ++i)
            kinds[Qel_GlobalData::Key(k.name, i)] = kindName(k.kind);
    }
    const auto dir = apptest::freshDir("stored-keys");
    const std::string days = std::string(REDAZEV_TOOLS_DIR) + "/../tests/progression/days/";
    // Every counter at its goal, so that the day's first two missions can be claimed.
    std::string set = "--set-int TutorialStage=3";
    for (int m = 0; m < missions::Count; ++m)
        set += " --set-int MissionValue" + std::to_string(m) + "=" + std::to_string(missions::catalogue[m].goal);
    for (const auto& [day, clock] : {std::pair{"day0", "2026-03-02T10:00:00"}, {"day1", "2026-03-03T10:00:00"}}) {
        const auto dump = dir / (std::string(day) + ".json");
        const auto r = apptest::runRedazev("--headless --seed 11 --data-dir " + dir.string() +
                                           " --clock " + clock + " --script " + days + day + ".txt --dump " +
                                           dump.string() + " " + set);
        ASSERT_EQ(r.code, 0) << r.output;
        const json store = json::parse(apptest::readFile(dump))["store"];
        EXPECT_GT(store.size(), 30u);
        for (const auto& [key, entry] : store.items()) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(kinds.count(key)) << "a key no code names";
            EXPECT_EQ(entry["type"].get<std::string>(), kinds[key]);
        }
        set = "--autoplay";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
