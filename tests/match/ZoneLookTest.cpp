// The world's own effects on the battle island: the closed area's look and the hit flash sit on a
// canvas drawn over the world and under the HUD and the map.
#include <algorithm>

#include "match/Qel_GameManager.h"
#include "match/ZoneLook.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "player/Qel_PlayerController.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using G = Qel_GlobalData;

class ZoneLookTest : public profile_test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        G::TutorialStage = 3;
        eng::engine().readBuildList();
        emptyScene("Before");
        eng::engine().loadScene("Game");  // at the end of the next frame
        frames(3);
        ASSERT_TRUE(eng::engine().scene() && eng::engine().scene()->name() == "Game");
        gm = scene().findComponent<Qel_GameManager>();
        look = scene().findComponent<ZoneLook>();
        pc = scene().findWithTag("Player")->getComponent<Qel_PlayerController>();
        ASSERT_TRUE(gm && look && pc);
    }
    // The place in drawing order of the root canvas an object is drawn with.
    int drawnAt(const eng::Object& o) {
        eng::Canvas* canvas = nullptr;
        for (const eng::Object* p = &o; p; p = p->parent())
            if (auto* c = p->getComponent<eng::Canvas>()) canvas = c;
        auto order = scene().system<eng::UiSystem>().canvases();
        auto at = std::find(order.begin(), order.end(), canvas);
        return at == order.end() ? -1 : static_cast<int>(at - order.begin());
    }
    float alpha(const eng::Ref<eng::Image>& i) { return i->color.a; }

    Qel_GameManager* gm = nullptr;
    ZoneLook* look = nullptr;
    Qel_PlayerController* pc = nullptr;
};

TEST_F(ZoneLookTest, TheHitFlashAndTheTintAreDrawnUnderTheHudAndTheMap) {
    ASSERT_TRUE(pc->DamagePanel);
    ASSERT_TRUE(gm->BluePanel);
    const int flash = drawnAt(pc->DamagePanel->object());
    const int tint = drawnAt(gm->BluePanel->object());
    const int hud = drawnAt(*scene().find("Canvas"));
    const int map = drawnAt(*scene().find("Navigator"));
    ASSERT_GE(flash, 0);
    EXPECT_EQ(flash, tint);
    EXPECT_LT(flash, hud);
    EXPECT_LT(flash, map);
    // The fighter's own controls (spawned into the HUD) carry no flash of their own.
    EXPECT_EQ(scene().find("Canvas/InputPlayer/PlayerHud/Panel/DamageFlash"), nullptr);
}

TEST_F(ZoneLookTest, AClosedAreaShowsItsEdgeUntilThePlayerLeavesIt) {
    EXPECT_EQ(alpha(look->Edge), 0);
    gm->nameClosedZone.push_back(gm->currentNameLevel);
    frames(3);
    EXPECT_NEAR(alpha(gm->BluePanel), 0.177f, 1e-4);
    EXPECT_GE(alpha(look->Edge), look->EdgeLow);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 120; ++i) {  // two seconds: a whole breath
        frames(1);
        lowest = std::min(lowest, alpha(look->Edge)), highest = std::max(highest, alpha(look->Edge));
    }
    EXPECT_NEAR(lowest, look->EdgeLow, 0.02f);
    EXPECT_NEAR(highest, look->EdgeHigh, 0.02f);
    gm->nameClosedZone.clear();
    frames(2);
    EXPECT_EQ(alpha(look->Edge), 0);
    EXPECT_EQ(alpha(gm->BluePanel), 0);
}

// Walking into a closed area a second time starts bright again, not where the last visit's breath left
// off (it left at the faintest).
TEST_F(ZoneLookTest, EnteringAClosedAreaAgainStartsBright) {
    gm->nameClosedZone.push_back(gm->currentNameLevel);
    frames(3);
    const float entering = alpha(look->Edge);
    EXPECT_GT(entering, look->EdgeHigh - 0.02f);
    frames(57);  // half a breath
    EXPECT_NEAR(alpha(look->Edge), look->EdgeLow, 0.05f);
    gm->nameClosedZone.clear();
    frames(2);
    gm->nameClosedZone.push_back(gm->currentNameLevel);
    frames(3);
    EXPECT_NEAR(alpha(look->Edge), entering, 1e-4f);
}

TEST_F(ZoneLookTest, AHitFlashesTheWorldsEdgeAndFades) {
    auto* flash = pc->DamagePanel->object().getComponent<eng::Image>();
    ASSERT_TRUE(flash);
    pc->Damage(10, 1, pc->object().position().xy());
    frames(1);
    EXPECT_GT(flash->color.a, 0.5f);
    frames(60);
    EXPECT_EQ(flash->color.a, 0);
}

}  // namespace
