#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchSettings.h"
#include "navigation/Qel_MapManager.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "profile/Qel_GlobalData.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// The battle screen with the full map open, at the window shapes players have (4:3 to 19.5:9).
class OpenMapScreenTest : public ProfileFixture {
protected:
    void TearDown() override {
        eng::setScreenSize({1280, 720});
        ProfileFixture::TearDown();
    }
    Qel_MapManager& battle(eng::Vec2 screen) {
        eng::setScreenSize(screen);
        Qel_GlobalData::TutorialStage = 3;
        eng::engine().readBuildList();
        eng::engine().loadSceneNow("Game");
        frames(10);
        return *scene().findComponent<Qel_MapManager>();
    }
    void key(const char* name) {
        eng::engine().input().push({eng::InputEvent::Kind::KeyDown, 0, 0, 0, name});
        frames(1);
        eng::engine().input().push({eng::InputEvent::Kind::KeyUp, 0, 0, 0, name});
        frames(30);  // the map's fold
    }
    bool onMap(eng::Object* hit) {
        eng::Object* nav = scene().find("Navigator");
        return hit && (hit == nav || hit->isDescendantOf(*nav));
    }
};

// Wherever a finger lands on the open map, over the sticks, buttons, slots, clock or anywhere else, the
// map takes it: nothing of the HUD is over it, and its dimming reaches every edge of the window. Its
// own close button is on screen and closes it.
TEST_F(OpenMapScreenTest, TheOpenMapCoversTheWholeHudAtEveryWindowShape) {
    for (eng::Vec2 screen : {eng::Vec2{1280, 720}, eng::Vec2{2340, 1080}, eng::Vec2{2400, 1080},
                             eng::Vec2{1024, 768}, eng::Vec2{800, 600}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        auto& map = battle(screen);
        key("m");
        ASSERT_TRUE(map.isOpenedMap);
        auto& ui = scene().system<eng::UiSystem>();

        auto sea = eng::uiScreenBounds(*scene().find("Navigator/Map/Sea"));
        ASSERT_TRUE(sea);
        EXPECT_LE(sea->x, 0);
        EXPECT_LE(sea->y, 0);
        EXPECT_GE(sea->x + sea->w, screen.x);
        EXPECT_GE(sea->y + sea->h, screen.y);

        std::vector<eng::Vec2> points;
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 6; ++j)
                points.push_back({1 + (screen.x - 2) * i / 8.f, 1 + (screen.y - 2) * j / 6.f});
        for (const char* path : {"Canvas/Clock", "Canvas/Kills", "Canvas/PlayersLeft", "Canvas/SettingsButton"})
            if (auto c = eng::uiScreenBounds(*scene().find(path))) points.push_back({c->x + c->w / 2, c->y + c->h / 2});
        // Every shown control of the fighter's screen (sticks, jump, crouch, slots, weapon bar).
        for (const char* root : {"Canvas/InputPlayer", "Canvas/AllButtonsUi"}) {
            std::vector<eng::Object*> todo{scene().find(root)};
            while (!todo.empty()) {
                eng::Object* o = todo.back();
                todo.pop_back();
                if (!o || !o->activeInScene()) continue;
                if (auto c = eng::uiScreenBounds(*o); c && o->getComponent<eng::RectTransform>())
                    points.push_back({c->x + c->w / 2, c->y + c->h / 2});
                for (size_t k = 0; k < o->childCount(); ++k) todo.push_back(o->child(k));
            }
        }
        for (eng::Vec2 p : points) {
            eng::Object* hit = ui.raycast(p);
            EXPECT_TRUE(onMap(hit)) << "at " << p.x << ", " << p.y << " a tap reaches "
                                    << (hit ? hit->name() : std::string("nothing"));
        }

        // The windows and the fades stay over the map.
        auto layers = ui.layers();
        auto at = [&](const char* path) {
            for (size_t k = 0; k < layers.size(); ++k)
                if (&layers[k].canvas->object() == scene().find(path)) return int(k);
            return -1;
        };
        EXPECT_GT(at("Navigator"), at("Canvas"));
        EXPECT_GT(at("Canvas/GrayPanel"), at("Navigator"));

        eng::Object* close = scene().find("Navigator/Map/Close");
        auto c = eng::uiScreenBounds(*close);
        ASSERT_TRUE(c);
        EXPECT_GE(c->x, 0);
        EXPECT_GE(c->y, 0);
        EXPECT_LE(c->x + c->w, screen.x);
        ASSERT_TRUE(eng::tapObject(*close));
        frames(30);
        EXPECT_FALSE(map.isOpenedMap);
        EXPECT_FALSE(close->activeSelf()) << "the close button belongs to the full map";
        EXPECT_TRUE(scene().find("Navigator/MiniMap")->activeSelf());
    }
}

// The key that opened the map closes it, and so does the back key, before it would open the settings.
TEST_F(OpenMapScreenTest, TheMapKeyAndTheBackKeyCloseTheOpenMap) {
    auto& map = battle({1280, 720});
    auto& settings = *scene().findComponent<MatchSettings>();
    ASSERT_TRUE(eng::tapObject(*scene().find("Navigator/MiniMap/Open")));
    frames(30);
    ASSERT_TRUE(map.isOpenedMap);
    key("escape");
    EXPECT_FALSE(map.isOpenedMap);
    EXPECT_FALSE(settings.isOpen);
    key("m");
    EXPECT_TRUE(map.isOpenedMap);
    key("m");
    EXPECT_FALSE(map.isOpenedMap);
    // With the settings open the clock stands, and the map key leaves the map alone.
    key("escape");
    ASSERT_TRUE(settings.isOpen);
    key("m");
    EXPECT_FALSE(map.isOpenedMap);
}

}  // namespace
