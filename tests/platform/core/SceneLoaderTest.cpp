/*
 * Feeds hand-written scene, template, build list and art files to the loader and checks that bad
 * content is reported by file, object path and field instead of crashing. Each test works in its
 * own temporary assets folder, which is removed afterwards. Hard errors arrive as ContentError,
 * while missing pictures only leave a line in the shared log, cleared before each test. The last
 * test compares files parsed ahead of time with files parsed on request.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/ComponentType.h"
#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/ArtCatalog.h"

namespace {

namespace fs = std::filesystem;

// A component with the kinds of fields a designer can get wrong: references in a list, a single
// reference, a whole number, a real number and a picture.
class LoaderProbe : public eng::Component {
    ENG_COMPONENT(LoaderProbe)
  public:
    std::vector<eng::Ref<eng::Object>> targets;
    eng::Ref<eng::Object> other;
    int count = 0;
    float speed = 0;
    eng::Picture look;
    static void describe(eng::TypeBuilder<LoaderProbe>& b) {
        b.field("targets", &LoaderProbe::targets)
            .field("other", &LoaderProbe::other)
            .field("count", &LoaderProbe::count)
            .field("speed", &LoaderProbe::speed)
            .field("look", &LoaderProbe::look);
    }
};
ENG_REGISTER(LoaderProbe)

// A throwaway assets folder: scene and template files are written as text, so numbers and nesting
// that a JSON library would not produce itself reach the loader exactly as a file holds them.
class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep runs in parallel out of each other's folders; the
        // removal below clears what an earlier process with the same id may have left.
        assets_ = fs::temp_directory_path() / ("redazev-loader-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assets_);
        fs::create_directories(assets_ / "scenes");
        fs::create_directories(assets_ / "templates");
        eng::log().clear();
    }
    void TearDown() override { fs::remove_all(assets_); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the loader opens it. The folder has to exist already.
    void write(const fs::path& file, const std::string& text) { std::ofstream(assets_ / file) << text; }

    // Loads scene `name` and returns the content error it raised (a failure when it raised none).
    eng::ContentError loadError(const std::string& name) {
        eng::Scene scene(name, 0);
        try {
            eng::SceneLoader(assets_).loadScene(scene, name);
        } catch (const eng::ContentError& e) {
            return e;
        }
        ADD_FAILURE() << name << " loaded";
        return eng::ContentError("", "", "", "");
    }

    fs::path assets_;
};

struct BadFile {
    const char* name;
    std::string scene;
    // Maps a template's name to its file text; each is written to the templates folder before the
    // scene loads.
    std::map<std::string, std::string> templates;
    std::string file;     // the file the message must name
    std::string path;     // the object path it must name ("?": any)
    std::string field;    // and the field
    std::string problem;  // part of the problem text
};

// Builds a chain of objects, each the only child of the one before: nested(2) gives {"objects":
// [{"name": "N", "children": [{"name": "N", "children": []}]}]}. The text is assembled by loops,
// so the depth costs no recursion here.
std::string nested(int depth) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneLoaderTest, BadContentNamesFileObjectAndFieldInsteadOfAborting) {
    // Left open after the comma so that a case can add its own field and close the brackets. After
    // "count" the tail }]}]} closes the component, its list, Hub, the object list and the
    // document.
    const std::string hub = R"({"name": "Hub", "components": [{"type": "LoaderProbe", )";
    const std::string probe = R"({"objects": [)" + hub;
    // The expected file names follow a case's position, counted from 0, so a new case belongs at
    // the end or the CaseN names after it must be renumbered. When a template is at fault, its own
    // file is named, not the scene using it.
    const BadFile cases[] = {
        {"number beyond double in a scene", R"({"objects": [{"name": "A", "position": [1e309, 0]}]})", {},
         "Case0.json", "", "", "not valid JSON"},
        {"number beyond double in a template", R"({"objects": [{"template": "Big"}]})",
         {{"Big", R"({"name": "Big", "rotation": -1e309})"}}, "Big.json", "", "", "not valid JSON"},
        {"name that is a number", R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})", {},
         "Case2.json", "A", "name", "expected a text"},
        {"same component kind twice, the second list longer",
         R"({"objects": [{"name": "T"}, )" + hub + R"("targets": ["T"]},
            {"type": "LoaderProbe", "targets": ["T", "T", "T", "T", "T", "T", "T", "T", "T"]}]}]})",
         {}, "Case3.json", "Hub", "components", "listed twice"},
        {"twenty thousand nested children", nested(20000), {}, "Case4.json", "?", "children", "deeper than"},
        {"layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967296}]})", {}, "Case5.json", "A",
         "layer", "0..31"},
        {"missing template names the object", R"({"objects": [{"name": "A", "children": [{"template": "Gone"}]}]})",
         {}, "Case6.json", "A/Gone", "template", "no template named \"Gone\""},
        {"whole number past 32 bits", probe + R"("count": 4294967296}]}]})", {}, "Case7.json", "Hub", "count",
         "whole number from"},
        {"real number past float", probe + R"("speed": 1e300}]}]})", {}, "Case8.json", "Hub", "speed",
         "float range"},
        {"position past float", R"({"objects": [{"name": "A", "position": [0, -3.5e38]}]})", {}, "Case9.json", "A",
         "position", "float range"},
    };
    int n = 0;
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Case" + std::to_string(n++);
        write(fs::path("scenes") / (name + ".json"), c.scene);
        // Templates stay in the folder for the cases that follow, so a later case expecting a
        // missing template needs a name not used before.
        for (auto& [t, text] : c.templates) write(fs::path("templates") / (t + ".json"), text);
        const eng::ContentError e = loadError(name);
        // Compared as a part, so the file may be reported with its folder in front.
        EXPECT_NE(e.file().find(c.file), std::string::npos) << e.what();
        if (c.path != "?") {
            EXPECT_EQ(e.objectPath(), c.path) << e.what();
        }
        EXPECT_EQ(e.field(), c.field) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
}

TEST_F(SceneLoaderTest, DeepButReasonableNestingLoads) {
    write("scenes/Deep.json", nested(60));
    eng::Scene scene("Deep", 0);
    eng::SceneLoader(assets_).loadScene(scene, "Deep");
    // 60 objects deep, so the path is one "N" followed by 59 times "/N". Finding it shows that the
    // innermost object was really created.
    std::string path = "N";
    for (int i = 1; i < 60; ++i) path += "/N";
    EXPECT_NE(scene.find(path), nullptr);
}

TEST_F(SceneLoaderTest, BuildListWithANonTextSceneIsBadContent) {
    write("scenes/build.json", R"({"scenes": ["Main", 7]})");
    eng::Engine& engine = eng::engine();
    // The engine is shared by the whole test program, so its assets folder is put back at the end.
    // EXPECT_THROW does not leave the test on failure, so that line is still reached.
    const fs::path before = engine.assetsDir();
    engine.setAssetsDir(assets_);
    EXPECT_THROW(engine.readBuildList(), eng::ContentError);
    engine.setAssetsDir(before);
}

TEST_F(SceneLoaderTest, UnknownPictureIsLoggedOnceWithItsPlace) {
    write("scenes/Pics.json", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe",
        "look": "no_such_picture_anywhere"}]}, {"name": "B", "components": [{"type": "LoaderProbe",
        "look": "no_such_picture_anywhere"}]}]})");
    eng::Scene scene("Pics", 0);
    eng::SceneLoader(assets_).loadScene(scene, "Pics");
    // Two objects ask for the same unknown picture, but only the first, on object A, is reported,
    // and the scene still loads.
    ASSERT_EQ(eng::log().lines().size(), 1u);
    const std::string& line = eng::log().lines()[0];
    for (const char* part : {"Pics.json", "\"A\"", "\"look\"", "no_such_picture_anywhere", "not in art.json"})
        EXPECT_NE(line.find(part), std::string::npos) << line;
}

TEST_F(SceneLoaderTest, ArtCatalogSaysWhatIsMissing) {
    {
        // With no art folder the constructor does not throw: it logs one line and answers later
        // questions with a problem text.
        eng::ArtCatalog none(assets_ / "no-art-here", assets_ / "no-flags");
        ASSERT_EQ(eng::log().lines().size(), 1u);
        EXPECT_NE(eng::log().lines()[0].find("art.json"), std::string::npos) << eng::log().lines()[0];
        EXPECT_NE(none.problem("hero"), "");
    }
    fs::create_directories(assets_ / "art");
    // Covers the three answers: hero is listed and has its file, ghost is listed without one, and
    // nobody is not listed. An empty text means no problem.
    write("art/art.json", R"({"hero": {"file": "hero.svg"}, "ghost": {"file": "ghost.svg"}})");
    write("art/hero.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    eng::ArtCatalog art(assets_ / "art", assets_ / "no-flags");
    EXPECT_EQ(art.problem("hero"), "");
    EXPECT_NE(art.problem("ghost").find("ghost.svg"), std::string::npos);
    EXPECT_NE(art.problem("nobody").find("not in art.json"), std::string::npos);
}

}  // namespace

namespace {

// A file parsed ahead on its own thread reads back exactly as one parsed when asked for, errors
// included: bad JSON and a missing file fail the same way either way.
TEST_F(SceneLoaderTest, FilesParsedAheadReadAsIfParsedWhenAsked) {
    write("scenes/good.json", R"({"objects": [{"name": "A"}]})");
    write("scenes/bad.json", R"({"objects": [)");
    struct Case {
        const char* file;
        const char* problem;  // "" when it reads
    } cases[] = {{"good.json", ""}, {"bad.json", "not valid JSON"}, {"missing.json", "cannot read the file"}};
    // Runs the same three files both ways, so the two paths must agree on the result and on the
    // error text.
    for (bool ahead : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (ahead ? " parsed ahead" : ""));
            // A fresh name each time: parsed files are kept for the process.
            const fs::path file = assets_ / "scenes" / (std::string(ahead ? "a-" : "b-") + c.file);
            // missing.json has no source, so nothing is copied and the loader gets a path with no
            // file behind it.
            if (fs::exists(assets_ / "scenes" / c.file)) fs::copy_file(assets_ / "scenes" / c.file, file);
            // Stands outside the try block: an error met while parsing ahead must be held back
            // until readJson asks for the file, or the test fails here.
            if (ahead) eng::SceneLoader::prefetch(file);
            try {
                const auto& doc = eng::SceneLoader::readJson(file);
                // Reaching this line means the file was read, so a case that should have failed is
                // caught by its non-empty problem text.
                EXPECT_STREQ(c.problem, "");
                EXPECT_EQ(doc["objects"][0]["name"], "A");
                // The same address means the same kept document, so a reference from an earlier
                // call stays usable.
                EXPECT_EQ(&eng::SceneLoader::readJson(file), &doc);  // kept, not parsed again
            } catch (const eng::ContentError& e) {
                EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
                // Searching for an empty text succeeds in any message, so this check is what
                // catches a good file that raised an error.
                EXPECT_NE(std::string(c.problem), "");
            }
        }
}

}  // namespace
