#pragma once
#include "platform/core/Math.h"

// What a projectile or a hit volume calls on a bot it touches. The bot's component implements it next
// to eng::Component; the player is reached through Qel_PlayerController::Damage directly.
class BotDamageReceiver {
public:
    virtual ~BotDamageReceiver() = default;
    // `dir` is +1 or -1, the side a killed fighter's corpse is thrown to; `pos` is where blood appears.
    virtual void Damage(int damage, float dir, eng::Vec2 pos, bool isPlayer) = 0;
};

namespace eng {
class Object;
}

namespace player {
// Deals a hit to the fighter on `target` by its tag: "Enemy" a bot, "Player" the player. Returns whether
// the tag named a fighter (the caller then counts it as a hit even if no receiver was found).
bool hitFighter(eng::Object& target, int damage, float dir, eng::Vec2 pos, bool isPlayer);
// +1 when the target lies to the right of where the attack started, else -1.
inline float throwSide(float startX, float targetX) { return startX - targetX < 0 ? 1.f : -1.f; }
}  // namespace player
