#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "profile/MenuSettings.h"
#include "menus/Qel_Main_Game.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "tests/profile/ProfileFixture.h"

namespace menu_test {

using G = Qel_GlobalData;

// The real menu scene on a fresh store, stepped headless at 1/60 s.
class MenuFixture : public profile_test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        eng::setScreenSize({1280, 720});
        eng::engine().readBuildList();
        MenuSettings::ApplyStored(false);  // a window, whatever an earlier test switched to
    }
    void openMenu() { eng::engine().loadSceneNow("Main"); }
    // The menu from its file with a change to the menu controller's scene values.
    void openMenuWith(const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(std::filesystem::path(REDAZEV_ASSETS_DIR) / "scenes" / "Main.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        for (auto& o : doc["objects"])
            if (o["name"] == "MainGame") edit(o["components"][0]);
        load(doc, "Main");
    }
    Qel_Main_Game& menu() { return *scene().findComponent<Qel_Main_Game>(); }
    eng::Object& at(const std::string& path) {
        eng::Object* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInScene(); }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // A finger's tap through the UI, as a player gives it.
    void tap(const std::string& path) {
        ASSERT_TRUE(eng::tapObject(at(path))) << path << " cannot be tapped";
        frames(1);
    }
};

}  // namespace menu_test
