/*
 * Checks, without starting the game, how script text becomes a session. parseScript turns text
 * into steps, then applySessionSetup moves the leading set-up steps into Options and leaves the
 * rest to be run. Both report failure as a message starting with file and line, and an empty
 * message means success.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"
#include "app/SessionSteps.h"

namespace {

TEST(SessionSteps, BadLinesNameWhatIsWrong) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"seed -1", "seed N"},
        {"seed 99999999999999999999999", "seed N"},
        {"window 10x10", "window WIDTHxHEIGHT"},
        {"window 1280", "window WIDTHxHEIGHT"},
        {"clock 2026-13-01T00:00:00", "clock +SECONDS or clock YYYY-MM-DDTHH:MM:SS"},
        {"set bool K 1", "set int|float|text KEY VALUE"},
        {"set int K 1.5", "set int needs a whole number"},
        {"set float K nan", "set float needs a number"},
        {"pad left 2 0", "pad needs X and Y between -1 and 1"},
        {"pad connected yes", "pad left|right X Y"},
        {"autoplay now", "\"autoplay\" takes the form"},
        {"set float K 1e39", "set float needs a number a float can hold"},
        {"store", "store empty"},
        {"store full", "store empty"},
        {"fullscreen 1", "\"fullscreen\" takes the form"},
    };
    for (const auto& c : cases) {
        auto parsed = app::parseScript(c.line, "s.txt");
        EXPECT_NE(parsed.error.find("s.txt:1: "), std::string::npos) << c.line << " -> " << parsed.error;
        EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << c.line << " -> " << parsed.error;
    }
}

TEST(SessionSteps, SetUpAtTheHeadMovesIntoTheOptions) {
    auto parsed = app::parseScript(
        "seed 7\nclock 2026-01-02T03:04:05\nwindow 2340x1080\nfullscreen\nscene Game\nstore empty\n"
        "set int TutorialStage 3\nset text Nickname Ann%20Lee\nset float Odd%20Key 0.1\nautoplay\nframes 2\n"
        "window 1024x768\nquit\n",
        "s.txt");
    ASSERT_EQ(parsed.error, "");
    app::Options o;
    ASSERT_EQ(app::applySessionSetup(parsed.steps, o, "s.txt"), "");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.clock, "2026-01-02T03:04:05");
    // The size comes from the window line in the head; the later 1024x768 must not overwrite it.
    EXPECT_EQ(o.windowWidth, 2340);
    EXPECT_EQ(o.windowHeight, 1080);
    EXPECT_EQ(o.scene, "Game");
    ASSERT_EQ(o.setInts.size(), 1u);
    EXPECT_EQ(o.setInts[0].second, 3);
    ASSERT_EQ(o.setTexts.size(), 1u);
    EXPECT_EQ(o.setTexts[0].second, "Ann Lee");
    ASSERT_EQ(o.setFloats.size(), 1u);
    // Exact comparison works because both sides are the float nearest to 0.1.
    EXPECT_EQ(o.setFloats[0], std::make_pair(std::string("Odd Key"), 0.1f)) << "keys are decoded as values are";
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.emptyStore);
    EXPECT_TRUE(o.fullscreen && o.screenChosen) << "the recorded screen, not the stored mode";
    // What follows the head stays a step of the run, a resize among them.
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[1].kind, app::ScriptStep::Kind::Window);
}

TEST(SessionSteps, SetUpAfterTheFirstFrameIsRefused) {
    for (const char* late : {"seed 3", "scene Game", "set int A 1", "autoplay", "store empty", "fullscreen"}) {
        auto parsed = app::parseScript(std::string("frames 1\n") + late + "\n", "s.txt");
        ASSERT_EQ(parsed.error, "") << late;
        app::Options o;
        auto err = app::applySessionSetup(parsed.steps, o, "s.txt");
        EXPECT_NE(err.find("s.txt:2: "), std::string::npos) << late << " -> " << err;
    }
}

TEST(SessionSteps, ScriptWordsRoundTrip) {
    for (std::string text : {"text:a b", "text:%", "text:#", "text:日本", "escape", "", "text: "}) {
        auto word = app::encodeScriptWord(text);
        // A space inside an encoded word would split it in two when the script line is read, so "a
        // b" must be escaped, and "%" must survive as well.
        EXPECT_EQ(word.find_first_of(" \t#"), std::string::npos) << word;
        EXPECT_EQ(app::decodeScriptWord(word), text);
    }
}

}  // namespace
