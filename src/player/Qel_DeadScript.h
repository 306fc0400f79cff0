#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Routine.h"

// The ragdoll corpse that replaces a fighter's figure at death: thrown once, then frozen where it lies.
class Qel_DeadScript : public eng::Component {
    ENG_COMPONENT(Qel_DeadScript)
public:
    static void describe(eng::TypeBuilder<Qel_DeadScript>& b);

    eng::Ref<eng::Rigidbody2D> rBody;
    std::vector<eng::Ref<eng::Rigidbody2D>> Legs;

    void update() override;
    void Damage(float dir);

private:
    eng::Routine SettleCorountine();
};
