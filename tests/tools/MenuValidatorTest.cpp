/*
 * Checks the Python script validate_main.py from outside, by its exit status and its printed text.
 * The unchanged Main scene must pass with 0; each table row then breaks a fresh copy of it, saves
 * the copy to a temporary file and expects exit 1 plus a message naming the spot. The edits find
 * their target by a slash-separated path, and many go on to a component or child by its fixed
 * position, so the tables depend on the order inside the scene file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Run {
    int code;
    std::string output;
};

Run validate(const fs::path& scene) {
    std::string cmd = std::string("python3 ") + REDAZEV_TOOLS_DIR + "/menus/validate_main.py '" + scene.string() +
                      "' --assets '" + REDAZEV_ASSETS_DIR + "' 2>&1";
    Run r{-1, ""};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

json mainScene() {
    std::ifstream in(fs::path(REDAZEV_ASSETS_DIR) / "scenes" / "Main.json");
    return json::parse(in);
}

json& object(json& doc, const std::string& path) {
    json* level = &doc["objects"];
    json* found = nullptr;
    size_t start = 0;
    // Takes one path part per round and goes down a level. For "Canvas/ShopWindow" the slash is at
    // 6, so the first round finds "Canvas" and sets start to 7; the second finds no slash, takes
    // "ShopWindow" and leaves by the break.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        // The loop runs on after a match, so among siblings of the same name the last one wins.
        for (auto& o : *level)
            if (o["name"] == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        if (slash == std::string::npos) break;
        level = &(*found)["children"];
        start = slash + 1;
    }
    return *found;
}

json& menu(json& doc) { return object(doc, "MainGame")["components"][0]; }

TEST(MenuValidatorTest, TheMenuScenePasses) {
    auto r = validate(fs::path(REDAZEV_ASSETS_DIR) / "scenes" / "Main.json");
    EXPECT_EQ(r.code, 0) << r.output;
}

// Each break of the menu names the object and what the code would miss.
TEST(MenuValidatorTest, BrokenContentIsReportedClearly) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // Numbers in the messages follow from the edits: erasing index 6 of seven avatars leaves the 6
    // that is reported, and the coin button passes 7 where 0 to 4 is accepted.
    const Case cases[] = {
        {"window renamed", [](json& d) { object(d, "Canvas/ShopWindow")["name"] = "Shop"; },
         "field ShopWindow refers to \"Canvas/ShopWindow\", which is no object of the scene"},
        {"avatar cell without its price", [](json& d) {
             // The first erase moves the old child 2 up to index 1, and the second removes that
             // one as well. With a single erase the old child 2 would stand in the price label's
             // place.
             object(d, "Canvas/SelectAvatarWindow/Panel/Grid/Slot4/Cell")["children"].erase(1);
             object(d, "Canvas/SelectAvatarWindow/Panel/Grid/Slot4/Cell")["children"].erase(1);
         },
         "Slot4/Cell: an avatar cell needs the avatar picture as child 0 and the price label as child 1"},
        {"six avatars", [](json& d) { menu(d)["AllAvatars"].erase(6); },
         "AllAvatars must hold the seven avatar pictures, holds 6"},
        {"flag passes another image",
         [](json& d) {
             // The fr flag is pointed at the de entry, so the argument still has the right form
             // and only its target is wrong.
             object(d, "Canvas/SelectFlagWindow/Panel/List/Content/fr")["components"][2]["argument"] =
                 json{{"object", "Canvas/SelectFlagWindow/Panel/List/Content/de"}};
         },
         "Content/fr: a flag passes its own image"},
        {"button without a click", [](json& d) { object(d, "Canvas/MainWindow/Play")["components"].erase(3); },
         "Canvas/MainWindow/Play: button gives no click sound"},
        {"missing picture",
         [](json& d) { object(d, "Canvas/MainWindow/Profile/AvatarRing")["components"][1]["picture"] = "nope"; },
         "picture \"nope\" is neither in art.json nor a flag"},
        {"overlay without its event",
         [](json& d) { object(d, "Canvas/CheckInternetWindow")["components"][1]["controller"] = "fade"; },
         "no animation event \"LoadingWindowPlayed\" ends the loading window"},
        {"skin card without its lock",
         [](json& d) { object(d, "Canvas/ShopWindow/Body/Skins/Cards/Skin4/Face")["children"].erase(3); },
         "Skin4: a skin card needs child 1 (worn), child 0/3 (lock)"},
        {"coin price for a skin sold for gems only",
         [](json& d) { object(d, "Canvas/ShopWindow/SkinPreview/Skin0/BuyCoins")["components"][2]["argument"] = 7; },
         "BuySkinCoin takes a whole number 0 to 4, the button passes 7"},
        {"leaderboard row with words for kills",
         [](json& d) {
             object(d, "Canvas/LeaderboardWindow/Panel/Table/Content/Mendi/Kills")["components"][1]["text"] = "many";
         },
         "Content/Mendi: a row's kills text must be a whole number"},
        {"level-up window without its level text",
         [](json& d) { object(d, "Canvas/LevelReward/LevelRewardWindow/Panel/Reward/Level")["components"].erase(1); },
         "child 0/0/2 of the level-up window must be the level text"},
    };
    for (const auto& c : cases) {
        // Reloading for each row keeps one row's damage out of the next, so a reported message
        // belongs to the row's own edit.
        json doc = mainScene();
        c.breakIt(doc);
        fs::path f = fs::temp_directory_path() / ("redazev-menu-" + std::to_string(::getpid()) + ".json");
        std::ofstream(f) << doc.dump();
        auto r = validate(f);
        // The rows take turns with one file name per process. The file can go before the checks,
        // because r already holds the status and the text.
        fs::remove(f);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
    }
}

}  // namespace
