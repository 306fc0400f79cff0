/*
 * Runs the Python checker validate_scene.py as a child process and judges it by exit status and
 * printed text. The unchanged Game and Tutorial scenes must give exit 0. Then each table row loads
 * a scene afresh, damages its JSON in memory, writes it to a temporary file through the fixture
 * and expects exit 1 with a given message. Lookups such as child and levels point into the
 * caller's document, so an edit through them changes what gets written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Run {
    int code;
    std::string output;
};

Run validate(const fs::path& scene, const std::string& extra = "") {
    // Single quotes keep a path with spaces as one shell argument, while extra goes in bare so
    // that it can carry options. 2>&1 folds error output into the one pipe read here, so a Python
    // traceback also shows up in the test's failure text.
    std::string cmd = std::string("python3 ") + REDAZEV_TOOLS_DIR + "/island/validate_scene.py '" + scene.string() +
                      "' --templates '" + REDAZEV_ASSETS_DIR + "/templates' " + extra + " 2>&1";
    // The -1 stays when popen fails, and is set again below when a signal ends the child. A normal
    // exit gives 0 to 255, so -1 cannot be mistaken for an answer of the script.
    Run r{-1, ""};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    // pclose waits for the child and returns a wait status, not the exit code: on Linux an exit of
    // 1 arrives as 256, which WEXITSTATUS turns back into 1.
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

json sceneFile(const std::string& name) {
    std::ifstream in(fs::path(REDAZEV_ASSETS_DIR) / "scenes" / (name + ".json"));
    return json::parse(in);
}
json gameScene() { return sceneFile("Game"); }

json& rootObject(json& doc, const std::string& name) {
    for (auto& o : doc["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no " + name);
}

// Returns null when no child has the name, unlike rootObject and levels, which throw. The tables
// dereference the result at once, so an object renamed in the scene must be renamed there too. An
// object without children is no error: operator[] adds the key as null, and a loop over null
// visits nothing.
json* child(json& o, const std::string& name) {
    for (auto& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

json& levels(json& doc) {
    for (auto& o : doc["objects"])
        if (o["name"] == "Levels") return o;
    throw std::runtime_error("no Levels");
}

// A box of the navigator map.
json* mapBox(json& doc, const std::string& name) {
    for (auto& o : doc["objects"])
        if (o["name"] == "Navigator")
            return child(*child(*child(*child(o, "MiniMap"), "Window"), "Map"), name);
    throw std::runtime_error("no Navigator");
}

// Index among A1's content of its first ledge (Platform2, standing beside the terrace Platform1).
size_t firstLedge(json& doc) {
    auto& kids = (*child(*child(levels(doc), "A1"), "Content"))["children"];
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]["name"] == "Platform2") return i;
    throw std::runtime_error("no Platform2 in A1");
}

class IslandValidatorTest : public ::testing::Test {
protected:
    fs::path write(const json& doc) {
        // The process id and test name keep parallel runs apart. Rows of one test share the name,
        // so each overwrites the file of the row before, which validate has already read.
        fs::path f = fs::temp_directory_path() / ("redazev-island-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                  ".json");
        // The unnamed stream closes at the end of this statement, so the whole text is in the file
        // before validate starts Python.
        std::ofstream(f) << doc.dump();
        files_.push_back(f);
        return f;
    }
    void TearDown() override {
        // A table test lists the same path once per row. After the first removal the others find
        // nothing, which fs::remove answers with false, not an exception.
        for (auto& f : files_) fs::remove(f);
    }
    std::vector<fs::path> files_;
};

TEST_F(IslandValidatorTest, TheGameScenePasses) {
    auto r = validate(fs::path(REDAZEV_ASSETS_DIR) / "scenes" / "Game.json");
    EXPECT_EQ(r.code, 0) << r.output;
}

// Each break of the island names the object and what is wrong with it.
TEST_F(IslandValidatorTest, BrokenContentIsReportedClearly) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // The two ledge rows lie on either side of the accepted heights: with y at 3.2 the ledge
    // blocks the jump beneath it, with y at 6.5 it can no longer be reached.
    const Case cases[] = {
        {"exit renamed", [](json& d) { (*child(*child(levels(d), "B2"), "C2"))["name"] = "C9"; },
         "Levels/B2/C9: exit leads to \"C9\", which is no area of AllLevels"},
        {"exit back missing", [](json& d) { (*child(*child(levels(d), "C2"), "B2"))["name"] = "Nowhere"; },
         "area C2 has no exit back named \"B2\""},
        {"right exit not last",
         [](json& d) {
             // Rock has a collider and lands behind the exit, so the exit is no longer the last
             // child with one.
             auto& kids = (*child(levels(d), "A1"))["children"];
             kids.push_back(json{{"name", "Rock"}, {"components", {{{"type", "BoxCollider2D"}}}}});
         },
         "Levels/A1: the last child with a collider must be the right edge exit"},
        {"door index out of range",
         [](json& d) {
             for (auto& k : (*child(levels(d), "B1"))["children"])
                 if (k.value("tag", "") == "Travel house trigger") k["name"] = "42";
         },
         "house door \"42\" is no index of AllHouses"},
        {"no loot points",
         [](json& d) { (*child(levels(d), "D4"))["children"][0]["children"].back()["children"] = json::array(); },
         "the last child must be the loot-point container"},
        {"map box loses a neighbour",
         [](json& d) { (*mapBox(d, "B2"))["components"][2]["Neighbor"].erase(0); },
         "Navigator/MiniMap/Window/Map/B2: map box lists neighbours"},
        {"map box without dots", [](json& d) { (*mapBox(d, "C3"))["children"][0]["children"] = json::array(); },
         "Navigator/MiniMap/Window/Map/C3: map box needs its row of dots"},
        {"map boxes swapped",
         [](json& d) {
             std::swap((*mapBox(d, "A1"))["components"][0]["anchoredPosition"],
                       (*mapBox(d, "B1"))["components"][0]["anchoredPosition"]);
         },
         "map box A1 must stand left of B1"},
        // A1's first ledge lowered until a fighter under it bumps his head on the jump.
        {"ledge too low", [](json& d) { (*child(*child(levels(d), "A1"), "Content"))["children"][firstLedge(d)]["position"][1] = 3.2; },
         "Levels/A1/Content/Platform2/Floor: ledge too low to jump under"},
        {"ledge out of reach", [](json& d) { (*child(*child(levels(d), "A1"), "Content"))["children"][firstLedge(d)]["position"][1] = 6.5; },
         "Levels/A1/Content/Platform2/Floor: cannot be jumped onto"},
        {"a picture misspelt",
         [](json& d) {
             json& button = *child(rootObject(d, "Canvas"), "SettingsButton");
             for (auto& c : button["components"])
                 if (c.contains("picture")) c["picture"] = "icon_setings";
         },
         "Canvas/SettingsButton: Image picture \"icon_setings\" is neither in art.json nor a flag"},
        {"a blank flag for the bots", [](json& d) { rootObject(d, "GameManager")["components"][0]["AllFlags"].push_back("zz"); },
         "GameManager: AllFlags holds \"zz\", which is no national flag"},
    };
    for (const auto& c : cases) {
        json doc = gameScene();
        c.breakIt(doc);
        auto r = validate(write(doc));
        // Exit 1 alone proves little, since Python also exits with 1 on an uncaught exception. The
        // message search below shows that the intended check spoke.
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
    }
}

// The guided match's island follows its own rules (its four areas, the house's back door on to the
// next area, the tutorial objects of the message box) and keeps the island's shared ones.
TEST_F(IslandValidatorTest, TheGuidedIslandPassesAndItsBreaksAreNamed) {
    auto ok = validate(fs::path(REDAZEV_ASSETS_DIR) / "scenes" / "Tutorial.json", "--guided");
    EXPECT_EQ(ok.code, 0) << ok.output;
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // The number in a tutorial object message is the array index, counted from 0: the row that
    // overwrites OtherObj[6] expects "tutorial object 6".
    const Case cases[] = {
        {"the back door's arrival missing", [](json& d) { (*child(*child(levels(d), "B2"), "house"))["name"] = "shed"; },
         "Levels/B2: needs an arrival point for the house's exit"},
        {"a tutorial object missing",
         [](json& d) { rootObject(d, "Tutorial")["components"][0]["OtherObj"][6] = "Levels/B2/Gone"; },
         "tutorial object 6 refers to \"Levels/B2/Gone\""},
        {"a late object unnamed",
         [](json& d) { rootObject(d, "Tutorial")["components"][0]["OtherObjPaths"][5] = ""; },
         "tutorial object 5 is neither an object of the scene nor named in OtherObjPaths"},
        {"an exit without its way back", [](json& d) { (*child(*child(levels(d), "C2"), "B2"))["name"] = "C1x"; },
         "exit leads to \"C1x\""},
    };
    for (const auto& c : cases) {
        json doc = sceneFile("Tutorial");
        c.breakIt(doc);
        auto r = validate(write(doc), "--guided");
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
    }
}

}  // namespace
