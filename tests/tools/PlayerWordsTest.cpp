// Every word a player reads comes from the text catalogue, in both languages: the scenes name
// catalogue keys, the code shows catalogue entries, and the two languages hold the same entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match/FighterNames.h"
#include "progression/Qel_MissionManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both roots are compile-time definitions, so the tests do not depend on the directory they are
// run from.
const fs::path kAssets = REDAZEV_ASSETS_DIR;
const fs::path kSources = fs::path(REDAZEV_TOOLS_DIR) / ".." / "src";

// A missing or malformed file makes the parser throw, which fails the test instead of yielding an
// empty document.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// A file that cannot be opened gives an empty string and so no matches.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the places to fill, whatever their form: "{0} of {1}" gives 2, and "{}" counts the same
// as "{0}". Other numbers, such as "{2}", are not counted.
size_t fieldsIn(const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2)) ++n;
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + 3)) ++n;
    for (size_t at = text.find("{1}"); at != std::string::npos; at = text.find("{1}", at + 3)) ++n;
    return n;
}

// The first test finds ASCII letters; the cast is needed because isalpha is undefined for negative
// char values. The second finds bytes from 0xE0 up, which start UTF-8 sequences of three or four
// bytes, as Chinese characters do: 中 begins with 0xE4.
bool hasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) ||
           std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

class PlayerWords : public ::testing::Test {
  protected:
    json en = readJson(kAssets / "data" / "text" / "en.json");
    json zh = readJson(kAssets / "data" / "text" / "zh.json");

    bool known(const std::string& key) const { return en.contains(key); }
};

TEST_F(PlayerWords, EveryEntryHasBothLanguagesWithTheSameFields) {
    // Without a lower bound an almost empty catalogue would pass, as the loops would have nothing
    // to check.
    ASSERT_GT(en.size(), 100u);
    for (auto& [key, text] : en.items()) {
        // Must stop the test: indexing a missing key below would insert a null, and reading that
        // as a string throws.
        ASSERT_TRUE(zh.contains(key)) << key << " has no Chinese text";
        EXPECT_FALSE(text.get<std::string>().empty()) << key;
        EXPECT_FALSE(zh[key].get<std::string>().empty()) << key;
        EXPECT_EQ(fieldsIn(text), fieldsIn(zh[key])) << key << ": the languages fill different fields";
    }
    // The loop above starts from the English keys, so entries found only in Chinese need this
    // second pass.
    for (auto& [key, text] : zh.items()) EXPECT_TRUE(en.contains(key)) << key << " has no English text";
}

// Names are not words: the fighters' nicknames, the player's default one and the areas' names on the
// map show as they are.
TEST_F(PlayerWords, ScenesNameCatalogueKeysForTheirWords) {
    std::set<std::string> names(kFighterNicknames.begin(), kFighterNicknames.end());
    names.insert("Player");
    // Builds the 16 area names from A1 to D4.
    for (char c : std::string("ABCD"))
        for (char r : std::string("1234")) names.insert(std::string{c, r});
    std::vector<fs::path> files = {kAssets / "scenes" / "Main.json", kAssets / "scenes" / "Game.json",
                                   kAssets / "scenes" / "Tutorial.json"};
    for (auto& entry : fs::directory_iterator(kAssets / "templates")) files.push_back(entry.path());
    int keyed = 0;
    for (const auto& file : files) {
        const json doc = readJson(file);
        // A std::function, because the lambda calls itself for the children. The path it carries
        // only serves the failure messages.
        std::function<void(const json&, const std::string&)> walk = [&](const json& o, const std::string& path) {
            for (const auto& c : o.value("components", json::array())) {
                if (c.value("type", "") != "Text") continue;
                const std::string key = c.value("key", ""), text = c.value("text", "");
                const std::string where = file.filename().string() + ": " + path;
                if (!key.empty()) {
                    ++keyed;
                    EXPECT_TRUE(known(key)) << where << " names the unknown key " << key;
                    // A keyValue fills one place, so its entry must have exactly one field. The
                    // known() guard keeps the lookup from inserting a missing key into the
                    // catalogue.
                    if (known(key) && !c.value("keyValue", "").empty())
                        EXPECT_EQ(fieldsIn(en[key]), 1u) << where << ": " << key << " has no field to fill";
                } else {
                    // Text without a key may hold digits and signs, such as "0:00", or one of the
                    // listed names.
                    EXPECT_TRUE(!hasLetter(text) || names.count(text)) << where << " shows words of its own: " << text;
                }
            }
            for (const auto& ch : o.value("children", json::array())) walk(ch, path + "/" + ch.value("name", ""));
        };
        for (const auto& o : doc.value("objects", json::array())) walk(o, o.value("name", ""));
        // A scene lists its roots under "objects", while a document with a name of its own is
        // walked as a root object itself.
        if (doc.contains("name")) walk(doc, doc.value("name", ""));
    }
    EXPECT_GT(keyed, 200);
}

// The code's own words: every key it names is in the catalogue, and no words are written straight
// into a text, a message or a label.
TEST_F(PlayerWords, CodeShowsCatalogueEntriesOnly) {
    std::set<std::string> prefixes;
    // A prefix is the part before the first dot: "a.b.c" gives "a".
    for (auto& [key, text] : en.items()) prefixes.insert(key.substr(0, key.find('.')));
    // Accepts escaped characters inside the quotes, so an escaped quote does not end the literal
    // early.
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    const std::regex keyShape(R"(^[a-z]+\.[a-z0-9_.]+$)");
    // The quote must follow the assignment or the argument's start directly, so a catalogue call
    // in that place does not match.
    const std::regex shownWords(R"re((->text\s*=\s*"|\.text\s*=\s*"|ShowMessage\(\s*"|setText\([^,;]*,\s*"|Say\(\s*")([^"]*))re");
    int keys = 0;
    for (auto& entry : fs::recursive_directory_iterator(kSources)) {
        const auto& p = entry.path();
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        const std::string rel = fs::relative(p, kSources).string();
        // rfind with position 0 tests whether the path starts with the given folder.
        if (rel.rfind("platform/", 0) == 0 || rel.rfind("app/showcase/", 0) == 0) continue;
        const std::string code = readText(p);
        for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
            const std::string s = (*it)[1];
            // The shape alone would also take file names: "main.json" fits it, and is passed over
            // unless some catalogue key starts with "main.".
            if (!std::regex_match(s, keyShape) || !prefixes.count(s.substr(0, s.find('.')))) continue;
            ++keys;
            EXPECT_TRUE(known(s)) << rel << " names the unknown key " << s;
        }
        for (std::sregex_iterator it(code.begin(), code.end(), shownWords), end; it != end; ++it)
            EXPECT_FALSE(hasLetter((*it)[2])) << rel << " shows words of its own: " << (*it)[0];
    }
    EXPECT_GT(keys, 40);
    // These keys are asked from the methods themselves, so they are checked for every mission even
    // if no literal spells them out in full.
    for (int m = 0; m < Qel_MissionManager::kMissions; ++m) {
        EXPECT_TRUE(known(Qel_MissionManager::TitleKey(m))) << m;
        EXPECT_TRUE(known(Qel_MissionManager::GoalKey(m))) << m;
    }
}

}  // namespace
