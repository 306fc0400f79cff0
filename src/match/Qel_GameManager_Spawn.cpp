// Filling the island with loot at the start of a normal match, and bringing bots into an area each
// time the player arrives there.
#include "match/Qel_GameManager.h"
#include "match/SpawnRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace {

constexpr float kHouseLootScale = 30;
constexpr int kBotSpreadX = 15;
// Bots arrive from a little above the ground, so one placed over a terrace lands on it instead of
// starting inside its block; in the air a fighter passes through ledges and lands on the first floor.
constexpr float kBotDropHeight = 1.6f;

// One loot template drawn by rarity class, uniform within the class; none when the list is empty.
eng::Object* rollLoot(const std::vector<eng::Ref<eng::Object>>& loots) {
    auto& rnd = eng::engine().random();
    const int r = rnd.range(0, 101);
    auto [first, last] = match::spawn::lootClass(r, static_cast<int>(loots.size()));
    const int i = rnd.range(first, last);
    return i >= 0 && i < static_cast<int>(loots.size()) ? loots[i].get() : nullptr;
}

// An area's loot points are the children of the last child of its first child.
eng::Object* lootPoints(eng::Object& area) {
    eng::Object* content = area.child(0);
    return content && content->childCount() > 0 ? content->child(content->childCount() - 1) : nullptr;
}

}  // namespace

void Qel_GameManager::SpawnLoot() {
    for (auto& area : AllLevels) {
        eng::Object* points = area ? lootPoints(*area) : nullptr;
        if (!points) continue;
        for (size_t k = 0; k < points->childCount(); ++k) {
            eng::Object* point = points->child(k);
            eng::Object* tmpl = rollLoot(Loots);
            if (!tmpl) continue;
            eng::Object& item = scene().instantiate(*tmpl, point->position(), tmpl->localRotation());
            item.setName(tmpl->name());
            item.setParent(point);
        }
    }
    for (auto& house : AllHouses) {
        eng::Object* point = house ? house->child(1) : nullptr;
        if (!point) continue;
        eng::Object* tmpl = rollLoot(Loots);
        if (!tmpl) continue;
        eng::Object& item = scene().instantiate(*tmpl);
        item.setParent(point, false);
        item.setName(tmpl->name());
        item.setLocalPosition(point->position());
        item.setLocalScale({kHouseLootScale, kHouseLootScale, 0});
    }
}

void Qel_GameManager::SpawnBot(eng::Object* curLevel, int count) {
    if (currentNameLevel == "house" || !BotObj || !curLevel) return;
    auto& rnd = eng::engine().random();
    const int n = match::spawn::botsToSpawn(GeneralCountPlayers, count);
    for (int i = 0; i < n; ++i) {
        const std::string name = BotObj->name() + std::to_string(rnd.range(0, 999));
        const float x = static_cast<float>(rnd.range(-kBotSpreadX, kBotSpreadX));
        // Placed before it wakes, so its body starts where it stands.
        eng::Object& bot = scene().instantiate(*BotObj, {x, kBotDropHeight, 0}, 0, curLevel);
        bot.setName(name);
    }
}
