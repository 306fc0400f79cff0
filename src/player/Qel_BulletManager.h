#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// One flying projectile (a bullet or a shotgun pellet). It hurts the first fighter it touches and
// vanishes; walls and items are passed through. Speed and life time are given by the shooter.
class Qel_BulletManager : public eng::Component {
    ENG_COMPONENT(Qel_BulletManager)
public:
    static void describe(eng::TypeBuilder<Qel_BulletManager>& b);

    int Damage = 0;
    bool isPlayer = false;
    eng::Vec2 startPos;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    bool spent_ = false;  // one fighter per projectile, even if two are touched in the same step
};
