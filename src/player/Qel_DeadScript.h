#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rigidbody2D.h"
#include "platform/Routine.h"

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
