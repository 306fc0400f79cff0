#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// A melee hit volume (fist or bat) on a fighter's figure. The attacker's hit routine switches its
// collider on for a moment; every fighter it touches then takes a freshly drawn damage.
class Qel_HitManager : public eng::Component {
    ENG_COMPONENT(Qel_HitManager)
public:
    static void describe(eng::TypeBuilder<Qel_HitManager>& b);

    std::array<int, 2> Damage{0, 1};
    bool isPlayer = false;
    eng::Vec2 startPos;
    std::string Sound;  // effect played after a hit

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
};
