#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"

namespace bench {

// A fresh battle scene past the tutorial, loaded the way the menu starts a match, from the same random
// numbers every time so that runs of a benchmark measure the same match.
inline eng::Scene& loadBattleScene() {
    auto& e = eng::engine();
    e.reset();
    e.random().seed(0);
    e.setAssetsDir(REDAZEV_ASSETS_DIR);
    Qel_GlobalData::ResetToDefaults();
    Qel_GlobalData::TutorialStage = 3;
    e.loadSceneNow("Game");
    return *e.scene();
}

}  // namespace bench
