/*
 * Spawns a burst of pellets at its own position when it starts, gives each a slightly different
 * direction and hands over the damage. From then on the pellets act on their own through
 * Qel_BulletManager and are removed after their life time.
 */
#include "player/Qel_Bullet.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "player/Qel_BulletManager.h"

void Qel_Bullet::describe(eng::TypeBuilder<Qel_Bullet>& b) {
    b.field("Bullet", &Qel_Bullet::Bullet)
        .field("isPlayer", &Qel_Bullet::isPlayer)
        .field("Damage", &Qel_Bullet::Damage)
        .field("PelletSpeed", &Qel_Bullet::PelletSpeed)
        .field("PelletLife", &Qel_Bullet::PelletLife);
}
ENG_REGISTER(Qel_Bullet)

void Qel_Bullet::start() {
    if (!Bullet) return;
    // Figures face left at a positive x scale. The lossy scale includes the parents, so a flip on
    // a parent counts too.
    const bool facingLeft = object().lossyScale().x > 0;
    const eng::Vec3 at = object().position();
    for (int n = 0; n > -5; --n) {
        float angle = static_cast<float>(eng::engine().random().range(-5, 5));
        eng::Object& pellet = scene().instantiate(*Bullet, at, angle);
        // The pellet's right axis already carries the random tilt, so negating the vector mirrors
        // the fan for a left-facing shot.
        eng::Vec2 v = pellet.right() * PelletSpeed;
        if (facingLeft) v = -v;
        if (auto* body = pellet.getComponent<eng::Rigidbody2D>()) body->setVelocity(v);
        if (auto* bm = pellet.getComponent<Qel_BulletManager>()) {
            bm->Damage = Damage;
            if (n == 0) bm->isPlayer = isPlayer;
        }
        eng::Vec3 s = pellet.localScale();
        pellet.setLocalScale({s.x * 0.5f, s.y * 0.5f, s.z});
        // Life time limits the range: at the default 30 units per second for 0.35 seconds a pellet
        // covers about 10.5 units.
        scene().destroy(pellet, PelletLife);
    }
}
