#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"
#include "profile/Qel_GlobalData.h"
#include "tests/platform/EngineTestUtil.h"

namespace player::test {

// A flat floor with the real fighter template standing on it, and lying items placed along it.
class PlayerScene : public eng::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Qel_GlobalData::ResetToDefaults();
        Qel_GlobalData::TutorialStage = 3;
        Qel_GlobalData::LevelPlayer = 10;
    }
    void TearDown() override {
        Qel_GlobalData::ResetToDefaults();
        EngineFixture::TearDown();
    }
    static nlohmann::json floor() {
        return {{"name", "Floor"}, {"tag", "Floor"}, {"layer", 6}, {"position", {0, -1.5}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {80, 1}}, {"offset", {0, -0.5}}}}}};
    }
    // A scene keeps a placed template's own name only when told: items are known by name.
    static nlohmann::json item(const std::string& tmpl, const std::string& name, float x, float y = -1.3f) {
        return {{"template", tmpl}, {"name", name}, {"position", {x, y}}};
    }
    Qel_PlayerController& load(nlohmann::json extra = nlohmann::json::array()) {
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}});
        objects.push_back(floor());
        objects.push_back({{"name", "Player"}, {"template", "Player"}, {"position", {0, 0.05}}});
        for (auto& e : extra) objects.push_back(e);
        auto& s = EngineFixture::load({{"objects", objects}});
        return *s.find("Player")->getComponent<Qel_PlayerController>();
    }
    // A template object of the running scene, loaded on first use.
    eng::Object& tmpl(const std::string& name) {
        eng::Object* t = eng::SceneLoader(eng::engine().assetsDir()).loadTemplate(scene(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    eng::Object& spawn(const std::string& name, eng::Vec3 at) { return scene().instantiate(tmpl(name), at, 0); }
    Qel_WeaponManager& held(Qel_PlayerController& pc, int kind) { return *pc.WeaponsCase[kind]->getComponent<Qel_WeaponManager>(); }
};

}  // namespace player::test
