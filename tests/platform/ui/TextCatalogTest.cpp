/*
 * Checks how a catalogue picks the text for a key, how it works out a language from locale names
 * and environment variables, and which files it refuses to load. The plain tests each build their
 * own catalogue, by put() or from a temporary directory, and need no engine. The last test writes
 * to the engine's catalogue instead and reads the result back through a Text component and
 * eng::trf, so its expected strings depend on the language set just before.
 */
#include "platform/ui/TextCatalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/ContentError.h"
#include "platform/ui/Text.h"
#include "tests/platform/EngineTestUtil.h"

namespace {

namespace fs = std::filesystem;

// A catalogue of two languages, the second missing one entry.
eng::TextCatalog twoLanguages() {
    eng::TextCatalog c;
    c.put("en", "greet", "Hello");
    c.put("en", "only.en", "Only here");
    c.put("en", "count", "{} left");
    c.put("zh", "greet", "你好");
    c.put("zh", "count", "剩余 {}");
    return c;
}

TEST(TextCatalog, ShowsTheLanguageThenEnglishThenTheKey) {
    auto c = twoLanguages();
    EXPECT_EQ(c.text("greet"), "Hello");
    const auto before = c.version();
    ASSERT_TRUE(c.setLanguage("zh"));
    EXPECT_GT(c.version(), before) << "texts shown by key must notice the change";
    EXPECT_EQ(c.text("greet"), "你好");
    EXPECT_EQ(c.text("only.en"), "Only here");
    EXPECT_EQ(c.text("no.such.key"), "no.such.key");
    // No entry was put under "fr", so the switch is refused and "zh" stays in force.
    EXPECT_FALSE(c.setLanguage("fr"));
    EXPECT_EQ(c.language(), "zh");
}

// Region, encoding and modifier are dropped and case is folded, so "zh_CN.UTF-8" and "ZH" both
// give "zh". "C" and "POSIX" name no language and give an empty string.
TEST(TextCatalog, LocaleNamesTheLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"zh_CN.UTF-8", "zh"}, {"zh_TW", "zh"}, {"en_GB.UTF-8", "en"}, {"C", ""},
                 {"POSIX", ""},         {"", ""},         {"de_DE@euro", "de"}, {"ZH", "zh"}};
    for (const auto& k : cases) EXPECT_EQ(eng::TextCatalog::languageOfLocale(k.locale), k.language) << k.locale;
}

TEST(TextCatalog, SystemLanguageFollowsTheFirstSetVariable) {
    auto c = twoLanguages();
    struct Case {
        const char *all, *messages, *lang, *expected;
    } cases[] = {{nullptr, nullptr, "zh_CN.UTF-8", "zh"},
                 {"en_US.UTF-8", nullptr, "zh_CN.UTF-8", "en"},
                 {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh"},
                 {nullptr, nullptr, "fr_FR.UTF-8", "en"},  // a language the game does not speak
                 {nullptr, nullptr, nullptr, "en"}};
    // Null removes the variable, so a value set by an earlier row cannot leak into this one; the
    // final 1 lets setenv overwrite.
    auto set = [](const char* var, const char* v) { v ? ::setenv(var, v, 1) : ::unsetenv(var); };
    for (const auto& k : cases) {
        set("LC_ALL", k.all);
        set("LC_MESSAGES", k.messages);
        set("LANG", k.lang);
        EXPECT_EQ(c.systemLanguage(), k.expected) << (k.lang ? k.lang : "-");
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
}

TEST(TextCatalog, BadFilesAreBadContent) {
    struct Case {
        const char* body;
        // Refused are a root that is not an object, a value that is not a string, and the byte
        // 0xff, which cannot occur in UTF-8.
        bool good;
    } cases[] = {{R"({"a": "b"})", true}, {R"(["a"])", false}, {R"({"a": 3})", false}, {"{\"a\": \"\xff\"}", false}};
    int n = 0;
    for (const auto& k : cases) {
        // A directory of its own each time: the loader keeps what it has read by path.
        const fs::path dir = fs::temp_directory_path() /
                             ("redazev-text-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(dir);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load() reads it.
        std::ofstream(dir / "en.json") << k.body;
        eng::TextCatalog c;
        if (k.good) {
            EXPECT_NO_THROW(c.load(dir)) << k.body;
        } else {
            EXPECT_THROW(c.load(dir), eng::ContentError) << k.body;
        }
        fs::remove_all(dir);
    }
}

class KeyedText : public eng::test::EngineFixture {};

TEST_F(KeyedText, FollowsTheLanguageAndFillsItsValue) {
    auto& catalog = eng::engine().texts();
    catalog.put("en", "test.count", "{} left");
    catalog.put("zh", "test.count", "剩余 {}");
    // Both entries must be in the catalogue by now, because the label's text is resolved during
    // the load.
    auto& s = load(nlohmann::json::parse(
        R"({"objects": [{"name": "Label", "components": [{"type": "Text", "key": "test.count", "keyValue": "7"}]}]})"));
    auto* text = s.find("Label")->getComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "7 left") << "resolved on load, so a headless dump shows the words";
    catalog.setLanguage("zh");
    // No frame runs before the check, so setKey itself has to look up the "zh" text and fill in
    // the 3.
    text->setKey("test.count", "3");
    EXPECT_EQ(text->text, "剩余 3");
    catalog.setLanguage("en");
    EXPECT_EQ(eng::trf("test.count", 2), "2 left");
    EXPECT_EQ(eng::trf("test.count", 2, 3), "2 left") << "extra values are dropped, never a crash";
    catalog.put("en", "test.broken", "{} of {}");
    // One value for two places fills neither: the result is not "1 of {}".
    EXPECT_EQ(eng::trf("test.broken", 1), "{} of {}") << "a text short of values shows unfilled";
}

}  // namespace
