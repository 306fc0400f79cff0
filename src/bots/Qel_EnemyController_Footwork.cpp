// Getting there: the ground probe, and jumping onto terraces and over whatever holds the bot back.
#include <algorithm>
#include <cmath>

#include "bots/Qel_EnemyController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr float kGroundProbe = 0.05f;  // radius of the foot probe, as the player's
constexpr float kClimbRise = 0.8f;     // a target whose floor is this much higher is jumped up to
constexpr float kClimbReach = 2.5f;    // from this close sideways
constexpr float kStuckStep = 0.2f;     // share of the asked speed below which the bot counts as held
constexpr float kJumpPause = 0.4f;     // seconds between two take-offs
constexpr float kItemLift = 0.2f;      // a lying item rests this far above its floor
}  // namespace

void Qel_EnemyController::DetectGround() {
    if (!TriggerGround) return;
    isGround = physics_->touchesCircle(TriggerGround->position().xy(), kGroundProbe, static_cast<uint32_t>(WatsIsGround));
}

// A bot that runs without getting anywhere (a terrace, another fighter in the way) or whose target
// stands on a terrace right above it jumps, like the player: its body lets floors pass from below
// while it is in the air and lands on them from above.
void Qel_EnemyController::ClimbManager() {
    const float dt = eng::gameTime().deltaTime;
    if (jumpPause_ > 0) jumpPause_ -= dt;
    const float x = object().position().x;
    const float moved = std::fabs(x - lastX_);
    lastX_ = x;
    if (MainCollider && MainCollider->isTrigger == isGround) MainCollider->setTrigger(!isGround);
    if (!isGround || dt <= 0) {
        stuckTime_ = 0;
        return;
    }
    const bool held = std::fabs(wantVx_) > 0.5f && moved < kStuckStep * std::fabs(wantVx_) * dt;
    stuckTime_ = held ? stuckTime_ + dt : 0;
    bool climb = stuckTime_ > StuckSeconds;
    if (Target && TriggerGround) {
        // Compare floors: a fighter's feet sit as far below its origin as the bot's own.
        const eng::Vec3 t = Target->position(), me = object().position();
        const float myFeet = TriggerGround->position().y;
        const float theirFeet = Target.get() == TargetEnemy.get() ? t.y - (me.y - myFeet) : t.y - kItemLift;
        climb = climb || (theirFeet - myFeet > kClimbRise && std::fabs(t.x - me.x) < kClimbReach);
    }
    if (climb) Jump();
}

void Qel_EnemyController::Jump() {
    if (!isGround || !rBody || jumpPause_ > 0) return;
    rBody->addForce({0, JumpForce});
    jumpPause_ = kJumpPause;
    isGround = false;  // one push per take-off; the probe finds the ground again on landing
    stuckTime_ = 0;
}
