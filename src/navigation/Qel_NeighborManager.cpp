/*
 * Gathers a map box's dots into allDot in child order, the order in which Qel_PathManager steps
 * along them to lay a route.
 */
#include "navigation/Qel_NeighborManager.h"

#include "platform/core/Fields.h"

void Qel_NeighborManager::describe(eng::TypeBuilder<Qel_NeighborManager>& b) {
    b.field("Neighbor", &Qel_NeighborManager::Neighbor).field("allDot", &Qel_NeighborManager::allDot);
}

void Qel_NeighborManager::start() {
    eng::Object* row = object().child(0);
    if (!row) return;
    for (auto& dot : row->children()) allDot.push_back(dot.get());
}

ENG_REGISTER(Qel_NeighborManager)
