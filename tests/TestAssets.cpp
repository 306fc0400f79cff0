#include "platform/core/Engine.h"

namespace {

// Every test reads the source tree's assets, as a run of the game from its build tree does.
const bool kAssetsSet = [] {
    eng::engine().setAssetsDir(REDAZEV_ASSETS_DIR);
    return true;
}();

}  // namespace
