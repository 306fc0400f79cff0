#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BattleScene.h"
#include "bench/SoftwareFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Screen.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_VirtualJoystick.h"
#include "player/Qel_WeaponManager.h"
#include "profile/Qel_GlobalData.h"

namespace {

// The battle scene with the fighter holding an automatic rifle, a few frames in.
Qel_PlayerController& startShooting() {
    auto& e = eng::engine();
    bench::loadBattleScene();
    eng::Scene& scene = *e.scene();
    auto* pc = scene.findWithTag("Player")->getComponent<Qel_PlayerController>();
    eng::Object* rifle = eng::SceneLoader(e.assetsDir()).loadTemplate(scene, "Ak47");
    for (int i = 0; i < 30; ++i) e.runFrame(1.f / 60);
    pc->NewEquipWeapon(&scene.instantiate(*rifle, pc->object().position(), 0));
    for (int i = 0; i < 5; ++i) e.runFrame(1.f / 60);
    return *pc;
}

// Holds the trigger for one more frame, never letting the magazine run dry.
void shootOneFrame(Qel_PlayerController& pc) {
    auto* wm = pc.wManager.get();
    if (wm && wm->AmmoCaseCount == 0) {
        wm->AmmoCaseCount = wm->MaxAmmoCase;
        wm->isReload = false;
    }
    pc.isAttackMobile = true;
    pc.InputMobileVectorAttack = {1, 0};
    eng::engine().runFrame(1.f / 60);
}

// One frame of the battle scene while the fighter holds an automatic rifle's trigger.
void BM_BattleFrameFighterShooting(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    auto& pc = startShooting();
    for (auto _ : state) shootOneFrame(pc);
    eng::engine().reset();
}
BENCHMARK(BM_BattleFrameFighterShooting)->Unit(benchmark::kMicrosecond);

// The same frame also drawn into a 1280x720 surface, as the window draws it in software.
void BM_BattleFrameFighterShootingDrawn(benchmark::State& state) {
    eng::setScreenSize({1280, 720});
    bench::SoftwareWindow window;
    auto& pc = startShooting();
    for (auto _ : state) {
        shootOneFrame(pc);
        window.draw(*eng::engine().scene());
    }
    eng::engine().reset();
}
BENCHMARK(BM_BattleFrameFighterShootingDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
