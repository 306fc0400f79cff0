/*
 * Plays a text script against the running scene and checks the outcome in a state dump. The text
 * is parsed into steps, the runner carries out the due steps before each frame through two hooks,
 * one for the sticks and one for taps, and the scene then advances. Because the check reads the
 * dump, it also covers the names and paths under which the fighter and its weapon are reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Script.h"
#include "platform/core/StateDump.h"
#include "platform/ui/UiSystem.h"
#include "player/Qel_VirtualJoystick.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using ScriptedRangeTest = player::test::PlayerScene;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A scripted run through the real sticks and buttons: walk to a pistol, take it, fire the magazine
// one pull at a time, reload with the button and empty it again.
TEST_F(ScriptedRangeTest, WalkTakeFireReloadFire) {
    nlohmann::json canvas = {{"name", "Canvas"},
                             {"components", {{{"type", "Canvas"}, {"renderMode", "overlay"}},
                                             {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                              {"sizeDelta", {0, 0}}}}}};
    auto& pc = load({canvas, item("Pistol", "Pistol", -4.f)});
    // The pistol fires once per pull, so the stick must be let go between shots. One pull takes 2
    // + 24 = 26 frames, which also leaves time for the fire delay.
    const std::string pull = "stick attack left\nframes 2\nstick attack release\nframes 24\n";
    // At 4.5 units a second, 70 frames carry the fighter at most 5.25 units, enough to reach the
    // pistol at -4. The 90 frames after the tap give the reload 1.5 seconds.
    const std::string text = "frames 10\nstick move left\nframes 70\nstick move release\nframes 30\n" + repeat(pull, 12) +
                             "frames 5\ntap Canvas/PlayerHud/Buttons/ReloadButton\nframes 90\n" + repeat(pull, 12) +
                             "frames 30\n";
    auto parsed = app::parseScript(text, "range.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    app::ScriptHooks hooks;
    hooks.stick = player::scriptStick;
    // A hook reports success with an empty string; other text is the error that stops the script.
    hooks.tap = [](const std::string& path) -> std::string {
        eng::Object* o = eng::engine().scene()->find(path);
        if (!o || !o->activeInScene()) return "\"" + path + "\" is missing or hidden";
        return eng::tapObject(*o) ? "" : "\"" + path + "\" cannot be tapped";
    };
    app::ScriptRunner runner(parsed.steps, hooks);
    // The script asks for 859 frames in all, so the limit of 3000 is reached only when a step gets
    // stuck, and the check after the loop then fails.
    for (int i = 0; i < 3000 && !runner.finished(); ++i) {
        auto err = runner.beforeFrame();
        ASSERT_FALSE(err.has_value()) << *err;
        frames(1);
    }
    ASSERT_TRUE(runner.finished());

    auto dump = eng::dumpState(eng::engine());
    const nlohmann::json* pistol = nullptr;
    const nlohmann::json* player = nullptr;
    for (auto& o : dump["objects"]) {
        // Once taken, the pistol hangs under the fighter's hand, so finding it at this path
        // already proves the pick-up.
        if (o["path"] == "Player/Body/Torso/ArmR/ForearmR/Weapon/Pistol") pistol = &o;
        if (o["path"] == "Player") player = &o;
    }
    ASSERT_NE(pistol, nullptr);
    ASSERT_NE(player, nullptr);
    const auto& wm = (*pistol)["components"]["Qel_WeaponManager"];
    // The lying pistol brought 24 reserve rounds; two magazines of 12 were fired, one reload between.
    EXPECT_EQ(wm["AmmoCaseCount"], 0);
    EXPECT_EQ(wm["AmmoCount"], 12);
    EXPECT_EQ(wm["isReload"], false);
    const auto& ctl = (*player)["components"]["Qel_PlayerController"];
    EXPECT_EQ(ctl["numberTypeWeapon"], 1);
    EXPECT_EQ(ctl["CurrentWeapon"], "Player/Body/Torso/ArmR/ForearmR/Weapon/Pistol");
    EXPECT_EQ(ctl["WeaponsEqipid"][0], "Player/Body/Torso/ArmR/ForearmR/Weapon/Pistol");
    EXPECT_LT(pc.object().position().x, -3.f);
}

}  // namespace
