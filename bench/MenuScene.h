#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "profile/Qel_GlobalData.h"

namespace bench {

// The menu scene loaded as after a match (the guided first match done), on a store of its own.
inline void loadMenuScene() {
    static const auto dir =
        std::filesystem::temp_directory_path() / ("redazev-bench-menu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto& engine = eng::engine();
    engine.reset();
    engine.openStore(dir / "redazev.db");
    Qel_GlobalData::ResetToDefaults();
    Qel_GlobalData::isFirstGame = false;
    engine.readBuildList();
    engine.loadSceneNow("Main");
}

}  // namespace bench
