/*
 * Routes a hit by the target's tag, not by the components it carries, to Damage on the bot or the
 * player; isPlayer reaches only bots, since the player's Damage takes no such argument.
 */
#include "player/FighterDamage.h"

#include "platform/core/Object.h"
#include "player/Qel_PlayerController.h"

namespace player {

bool hitFighter(eng::Object& target, int damage, float dir, eng::Vec2 pos, bool isPlayer) {
    if (target.tag() == "Enemy") {
        if (auto* bot = target.getComponent<BotDamageReceiver>()) bot->Damage(damage, dir, pos, isPlayer);
        return true;
    }
    if (target.tag() == "Player") {
        if (auto* pc = target.getComponent<Qel_PlayerController>()) pc->Damage(damage, dir, pos);
        return true;
    }
    return false;
}

}  // namespace player
