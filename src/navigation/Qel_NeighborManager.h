#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

// A box of the navigator map: one area of the island. It knows the boxes its area's exits lead to
// (closing areas drop out of these lists) and its row of evenly spaced dots, the area's length on the map.
class Qel_NeighborManager : public eng::Component {
    ENG_COMPONENT(Qel_NeighborManager)
public:
    static void describe(eng::TypeBuilder<Qel_NeighborManager>& b);

    std::vector<eng::Ref<eng::Object>> Neighbor;
    std::vector<eng::Ref<eng::Object>> allDot;  // the children of the box's first child, in order

    void start() override;
};
