#include <gtest/gtest.h>

#include <string>

#include "app/Script.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// The menu as shipped, from launch: open the shop from the main page, tap a locked skin, buy it in the
// preview with coins, back to the main page and Play. The fighter that lands wears the skin, and nothing of the default look shows through.
class SkinPurchaseRunTest : public ProfileFixture {
protected:
    void run(const std::string& text) {
        auto parsed = app::parseScript(text, "shop.txt");
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        app::ScriptHooks hooks;
        hooks.tap = [](const std::string& path) -> std::string {
            eng::Object* o = eng::engine().scene()->find(path);
            if (!o || !o->activeInScene()) return "\"" + path + "\" is missing or hidden";
            return eng::tapObject(*o) ? "" : "\"" + path + "\" cannot be tapped";
        };
        app::ScriptRunner runner(parsed.steps, hooks);
        for (int i = 0; i < 2000 && !runner.finished(); ++i) {
            auto err = runner.beforeFrame();
            ASSERT_FALSE(err.has_value()) << *err;
            frames(1);
        }
        ASSERT_TRUE(runner.finished());
    }
};

TEST_F(SkinPurchaseRunTest, ASkinBoughtInTheShopDressesTheFighterOfTheNextMatch) {
    eng::setScreenSize({1280, 720});
    store().setInt("Coin", 2000);
    store().setInt("TutorialStage", 3);
    store().setInt("OpenedDays0", 1);  // today's calendar reward taken: the calendar stays closed
    eng::engine().readBuildList();
    eng::engine().loadSceneNow("Main");
    run("wait 7\n"  // the logo, then the loading window, then the main page
        "tap Canvas/MainWindow/RightColumn/Shop\n"
        "wait 1.2\n"
        "tap Canvas/ShopWindow/Body/Skins/Cards/Skin1\n"
        "frames 20\n"
        "tap Canvas/ShopWindow/SkinPreview/Skin1/BuyCoins\n"
        "frames 5\n");
    EXPECT_EQ(store().getInt("Coin", 0), 400);
    EXPECT_EQ(store().getInt("isOpenedSkins1", 0), 1);
    EXPECT_EQ(store().getInt("SelectedSkin", -1), 1);
    EXPECT_FALSE(scene().find("Canvas/ShopWindow/SkinPreview")->activeSelf());
    EXPECT_TRUE(scene().find("Canvas/ShopWindow/Body/Skins/Cards/Skin1/Worn")->activeSelf());

    run("tap Canvas/ShopWindow/Top/Back\n"
        "wait 1.2\n"
        "tap Canvas/MainWindow/Play\n"
        "wait 4\n");
    ASSERT_EQ(scene().name(), "Game");
    eng::Object* player = scene().find("Player");
    ASSERT_NE(player, nullptr);
    for (const char* part : {"Body/Torso/Head", "Body/Torso", "Body/Torso/ArmR", "Body/Torso/ArmL/ForearmL",
                             "Body/LegR", "Body/LegL/ShinL"}) {
        eng::Object* bone = player->find(part);
        ASSERT_NE(bone, nullptr) << part;
        EXPECT_TRUE(bone->findChild("Skin1")->activeSelf()) << part;
        EXPECT_FALSE(bone->findChild("Skin0")->activeSelf()) << part;
    }
    EXPECT_FALSE(player->find("Body/Torso/Head/Eyes")->activeSelf()) << "the skin's head has its own face";
}

}  // namespace
