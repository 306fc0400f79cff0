#include <gtest/gtest.h>

#include "platform/ui/TextCatalog.h"
#include <unistd.h>

#include <filesystem>

#include "match/MatchSettings.h"
#include "match/Qel_GameManager.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tests/match/MatchScene.h"
#include "tests/platform/EngineTestUtil.h"

namespace {

using nlohmann::json;

// The small battle scene with the settings window on its canvas ("UI/Settings") and its sound button.
class MatchSettingsTest : public eng::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("redazev-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::engine().openStore(dir_ / "redazev.db");
        eng::engine().setAudio(std::make_unique<eng::SilentAudio>());
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::TutorialStage = 3;
    }
    void TearDown() override {
        eng::engine().setAudio(nullptr);
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
    MatchSettings& open() {
        json doc = match_test::matchScene(30, {true, false, false, false});
        for (auto& o : doc["objects"])
            if (o["name"] == "UI") {
                o["components"] = {{{"type", "MatchSettings"}, {"Window", "UI/Settings"}, {"SoundLabel", "UI/Settings/Sound"}}};
                for (auto& c : o["children"])
                    if (c["name"] == "Settings") {
                        c["active"] = false;
                        c["components"] = {{{"type", "Animator"}, {"controller", "ui_window"}}};
                        c["children"] = {match_test::textObj("Sound")};
                    }
            }
        load(doc, "Game");
        frames(1);
        return *scene().findComponent<MatchSettings>();
    }
    void back() {
        eng::engine().input().push({eng::InputEvent::Kind::KeyDown, 0, 0, 0, "escape"});
        frames(1);
        eng::engine().input().push({eng::InputEvent::Kind::KeyUp, 0, 0, 0, "escape"});
        frames(1);
    }
    float pace() { return eng::engine().time().timeScale; }
    eng::Object& window() { return *scene().find("UI/Settings"); }
    std::filesystem::path dir_;
};

// The back key opens the window and pauses the match, and closes it again; the match clock stands
// while it is open.
TEST_F(MatchSettingsTest, BackKeyOpensPausesAndCloses) {
    auto& settings = open();
    auto& gm = *scene().findComponent<Qel_GameManager>();
    back();
    EXPECT_TRUE(settings.isOpen);
    EXPECT_TRUE(window().activeSelf());
    EXPECT_EQ(pace(), 0);
    const float clock = gm.SessionTime;
    frames(120);
    EXPECT_EQ(gm.SessionTime, clock) << "paused";
    back();
    EXPECT_FALSE(settings.isOpen);
    EXPECT_EQ(pace(), 1);
    frames(30);
    EXPECT_FALSE(window().activeSelf()) << "the window closes after its animation";
    EXPECT_GT(gm.SessionTime, clock);
}

// Whatever pace ran when the window opened comes back when it closes, and a pace set while it is open
// waits for the closing.
TEST_F(MatchSettingsTest, ThePaceBeforeTheWindowComesBack) {
    struct Case {
        const char* what;
        float before;        // pace when the window opens
        float setWhileOpen;  // pace someone sets while it is open (< 0: nobody)
        float after;         // pace once it has closed
    };
    const Case cases[] = {
        {"normal match", 1, -1, 1},
        {"slow motion goes on slowly", 0.45f, -1, 0.45f},
        {"a tutorial message keeps the battle paused", 0, -1, 0},
        {"a tutorial message closed under the window", 0, 1, 1},
        {"a slow motion ending under the window", 0.45f, 1, 1},
    };
    for (const auto& c : cases) {
        auto& settings = open();
        eng::engine().setTimeScale(c.before);
        settings.Open();
        EXPECT_EQ(pace(), 0) << c.what;
        if (c.setWhileOpen >= 0) eng::engine().setTimeScale(c.setWhileOpen);
        frames(2);
        EXPECT_EQ(pace(), 0) << c.what << ": still paused while open";
        settings.Close();
        EXPECT_FLOAT_EQ(pace(), c.after) << c.what;
    }
}

// Sound off silences the device at once and is kept in the store (the menu's setting); on brings it back.
TEST_F(MatchSettingsTest, SoundOnAndOff) {
    auto& settings = open();
    auto& audio = static_cast<eng::SilentAudio&>(*eng::engine().audio());
    settings.Open();
    settings.ToggleSound();
    EXPECT_EQ(eng::engine().store().getInt("SoundEffects", 1), 0);
    EXPECT_EQ(scene().find("UI/Settings/Sound")->getComponent<eng::Text>()->text, eng::tr(settings.SoundOffText));
    const int before = audio.playedCount();
    audio.play("shot_pistol");
    EXPECT_EQ(audio.playedCount(), before);
    settings.ToggleSound();
    EXPECT_EQ(eng::engine().store().getInt("SoundEffects", 0), 1);
    audio.play("shot_pistol");
    EXPECT_EQ(audio.playedCount(), before + 1);
}

}  // namespace
