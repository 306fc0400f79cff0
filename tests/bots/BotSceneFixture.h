#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "bots/Qel_EnemyController.h"
#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "tests/platform/EngineTestUtil.h"

namespace bots::test {

using nlohmann::json;

// A flat floor, the real fighter, one area ("Level") holding the bots, the match manager with its
// flags and kill feed, and the tutorial box. Bots are copies of the real bot template.
class BotScene : public eng::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("redazev-bots-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::engine().openStore(dir_ / "redazev.db");
        eng::engine().random().seed(7);
        eng::log().clear();
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::TutorialStage = 3;
        Qel_GlobalData::LevelPlayer = 10;
    }
    void TearDown() override {
        Qel_GlobalData::ResetToDefaults();
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
    bool logged(const std::string& line) const {
        for (auto& l : eng::log().lines())
            if (l == line) return true;
        return false;
    }
    std::filesystem::path dir_;

    Qel_GameManager& load(json extra = json::array(), int fighters = 30) {
        json text = {{"type", "Text"}};
        json objects = json::array();
        objects.push_back({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}});
        objects.push_back({{"name", "Floor"}, {"tag", "Floor"}, {"layer", 6}, {"position", {0, -1.5}},
                           {"components", {{{"type", "BoxCollider2D"}, {"size", {120, 1}}, {"offset", {0, -0.5}}}}}});
        objects.push_back({{"name", "Player"}, {"template", "Player"}, {"position", {0, 0.05}}});
        objects.push_back({{"name", "Level"}, {"active", true}});
        json flag = {{"name", "Flag"}, {"components", json::array({{{"type", "Image"}}})}};
        json name = {{"name", "Name"}, {"components", json::array({text})}};
        json entry = {{"name", "Entry"}, {"children", json::array({flag, name})}};
        json deadInfo = {{"name", "DeadInfo"}, {"active", false}, {"children", json::array({entry})}};
        json boxText = {{"name", "Text"}, {"components", json::array({text})}};
        json box = {{"name", "Box"}, {"active", false}, {"children", json::array({boxText})}};
        objects.push_back({{"name", "UI"}, {"children", json::array({deadInfo, box})}});
        objects.push_back({{"name", "Tutorial"},
                           {"components", {{{"type", "Qel_TutorialManager"}, {"TutorialText", "UI/Box/Text"},
                                            {"TutorialObj", "UI/Box"}}}}});
        json manager = {{"type", "Qel_GameManager"},
                        {"GeneralCountPlayers", fighters},
                        {"CountWave", 1},
                        {"AllLevels", json::array({"Level"})},
                        {"AllFlags", json::array({"us", "de", "fr"})},
                        {"DeadInfoObj", "UI/DeadInfo"}};
        objects.push_back({{"name", "GameManager"}, {"components", json::array({manager})}});
        for (auto& e : extra) objects.push_back(e);
        auto& s = EngineFixture::load({{"objects", objects}});
        auto& gm = *s.findComponent<Qel_GameManager>();
        gm.falseDeadTimer = 1e9f;  // no deaths elsewhere on the island during a test
        return gm;
    }
    Qel_GameManager& gm() { return *scene().findComponent<Qel_GameManager>(); }
    Qel_PlayerController& player() { return *scene().find("Player")->getComponent<Qel_PlayerController>(); }
    eng::Object& level() { return *scene().find("Level"); }

    eng::Object& tmpl(const std::string& name) {
        eng::Object* t = eng::SceneLoader(eng::engine().assetsDir()).loadTemplate(scene(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    // A bot standing at x, set up at match time `t` once the next frame starts.
    Qel_EnemyController& spawnBot(float x, float t = 0) {
        gm().SessionTime = t;
        eng::Object& holder = scene().instantiate(tmpl("Bot"), {x, 0.05f, 0}, 0, &level());
        return *holder.child(0)->getComponent<Qel_EnemyController>();
    }
    eng::Object& item(const std::string& kind, float x) {
        eng::Object& o = scene().instantiate(tmpl(kind), {x, -1.3f, 0}, 0);
        o.setName(kind);
        return o;
    }
    // The bot's own held copy of a weapon kind: 0 bat, 1 pistol, 2 shotgun, 3 Ak47, 4 sniper.
    static eng::Object* own(Qel_EnemyController& bot, int kind) { return bot.AllWeapons[kind].get(); }
    // Takes a weapon of this kind in hand, as if picked up where the bot stands.
    void arm(Qel_EnemyController& bot, const std::string& kind) { bot.EquipObj(&item(kind, bot.object().position().x)); }
    static void disarm(Qel_EnemyController& bot) {
        for (auto& w : bot.Weapons)
            if (w) w->setActive(false);
        bot.Weapons = {};
        bot.CurrentWeapon = nullptr;
        bot.typeWeapon = 0;
    }
    // Moves the bot and stops it, so the next physics step leaves it there.
    static void place(Qel_EnemyController& bot, float x) {
        bot.object().setPosition({x, 0.05f, 0});
        bot.rBody->setVelocity({0, 0});
    }
    // Points the bot at the player before its first frame, as if chosen in an earlier frame.
    void aimAtPlayer(Qel_EnemyController& bot) {
        bot.TargetEnemy = scene().find("Player");
        bot.Target = bot.TargetEnemy;
    }
    // Objects lying at the scene's top level with this name (spawned shots, effects, loot).
    int countTop(const std::string& name) {
        int n = 0;
        for (auto& c : scene().root().children())
            if (c->name() == name && !c->destroyed()) ++n;
        return n;
    }
};

}  // namespace bots::test
