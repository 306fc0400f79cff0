/*
 * Runs a corpse's short physical life: Damage throws the body and starts a routine that later
 * fixes the parts in place, while update limits the leg angles throughout.
 */
#include "player/Qel_DeadScript.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"

void Qel_DeadScript::describe(eng::TypeBuilder<Qel_DeadScript>& b) {
    b.field("rBody", &Qel_DeadScript::rBody).field("Legs", &Qel_DeadScript::Legs).operation("Damage", &Qel_DeadScript::Damage);
}
ENG_REGISTER(Qel_DeadScript)

// Legs keep within a quarter turn either way so the corpse never folds into a knot.
void Qel_DeadScript::update() {
    for (auto& leg : Legs) {
        if (!leg) continue;
        eng::Object& o = leg->object();
        // Brings the angle into -180 to 180 so that one comparison per side is enough: 350 becomes
        // -10 and is left alone, 270 becomes -90 and is just allowed, 190 becomes -170 and is set
        // to -90.
        float r = std::remainder(o.rotation(), 360.f);
        if (r > 90) o.setRotation(90);
        else if (r < -90) o.setRotation(-90);
    }
}

void Qel_DeadScript::Damage(float dir) {
    if (rBody) rBody->addForce({dir, 3000});
    startRoutine(SettleCorountine());
}

eng::Routine Qel_DeadScript::SettleCorountine() {
    co_await eng::WaitSeconds{2.5f};
    for (auto& child : object().children()) {
        // Only direct children are settled. Both changes belong together: a trigger no longer
        // blocks anything, and without the static body the part would fall through the floor.
        if (auto* col = child->getComponent<eng::Collider>()) col->setTrigger(true);
        if (auto* body = child->getComponent<eng::Rigidbody2D>()) body->setBodyType(eng::BodyType::Static);
    }
}
