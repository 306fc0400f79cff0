#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

// A shotgun blast: when it appears it fans out five pellets that each carry the blast's full damage.
class Qel_Bullet : public eng::Component {
    ENG_COMPONENT(Qel_Bullet)
public:
    static void describe(eng::TypeBuilder<Qel_Bullet>& b);

    eng::Ref<eng::Object> Bullet;  // pellet template (Qel_BulletManager)
    bool isPlayer = false;
    int Damage = 0;
    float PelletSpeed = 30;     // world units per second
    float PelletLife = 0.35f;   // seconds

    void start() override;
};
