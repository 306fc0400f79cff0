#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_VirtualJoystick.h"
#include "profile/Qel_GlobalData.h"

namespace {

// One frame of the battle scene while the fighter holds an automatic rifle's trigger.
void BM_BattleFrameFighterShooting(benchmark::State& state) {
    auto& e = eng::engine();
    e.reset();
    e.setAssetsDir(REDAZEV_ASSETS_DIR);
    Qel_GlobalData::ResetToDefaults();
    Qel_GlobalData::TutorialStage = 3;
    e.loadSceneNow("Game");
    eng::Scene& scene = *e.scene();
    auto* pc = scene.findWithTag("Player")->getComponent<Qel_PlayerController>();
    eng::Object* rifle = eng::SceneLoader(e.assetsDir()).loadTemplate(scene, "Ak47");
    for (int i = 0; i < 30; ++i) e.runFrame(1.f / 60);
    pc->NewEquipWeapon(&scene.instantiate(*rifle, pc->object().position(), 0));
    for (int i = 0; i < 5; ++i) e.runFrame(1.f / 60);
    for (auto _ : state) {
        auto* wm = pc->wManager.get();
        if (wm && wm->AmmoCaseCount == 0) {  // keep it firing, never reloading
            wm->AmmoCaseCount = wm->MaxAmmoCase;
            wm->isReload = false;
        }
        pc->isAttackMobile = true;
        pc->InputMobileVectorAttack = {1, 0};
        e.runFrame(1.f / 60);
    }
    e.reset();
}
BENCHMARK(BM_BattleFrameFighterShooting)->Unit(benchmark::kMicrosecond);

}  // namespace
