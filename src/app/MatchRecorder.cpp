/*
 * Samples the state of a running battle into lines of text kept in a declared field.
 * attachRecorder puts the component on the match manager's object, where start finds the manager
 * as a sibling, and update counts down game time between calls to Sample.
 */
#include "app/MatchRecorder.h"

#include <fmt/format.h>

#include "bots/Qel_EnemyController.h"
#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"

namespace {
// A missing weapon has no rounds; otherwise either count above zero is enough.
bool hasRounds(const Qel_WeaponManager* w) { return w && (w->AmmoCaseCount > 0 || w->AmmoCount > 0); }

// For example, the player at 3.5, 1.25 with scale 1, health 150 and a loaded class 2 weapon gives
// "|* 3.50 1.25 1 150 2 1".
std::string fighter(const std::string& name, const eng::Object& o, float health, int cls, bool loaded) {
    const eng::Vec3 p = o.position();
    return fmt::format("|{} {:.2f} {:.2f} {:g} {:g} {} {}", name, p.x, p.y, o.localScale().x, health, cls, loaded ? 1 : 0);
}
}  // namespace

void MatchRecorder::describe(eng::TypeBuilder<MatchRecorder>& b) {
    b.field("SampleEvery", &MatchRecorder::SampleEvery).field("Samples", &MatchRecorder::Samples);
}
ENG_REGISTER(MatchRecorder)

void MatchRecorder::start() {
    gm_ = getComponent<Qel_GameManager>();
    if (eng::Object* p = scene().findWithTag("Player")) pc_ = p->getComponent<Qel_PlayerController>();
}

void MatchRecorder::update() {
    // The wait starts at zero, so the first update with time passing takes a sample.
    wait_ -= eng::gameTime().deltaTime;
    if (wait_ > 0) return;
    wait_ = SampleEvery;
    Sample();
}

void MatchRecorder::Sample() {
    if (!gm_ || gm_->isTravel) return;
    std::string line = fmt::format("{:.1f} {}", gm_->SessionTime, gm_->currentNameLevel);
    if (pc_ && pc_->enabled()) {
        // Without a weapon the class is 0, whatever numberTypeWeapon still says, and the loaded
        // mark is then 0 too.
        const int cls = pc_->CurrentWeapon ? pc_->numberTypeWeapon : 0;
        const bool loaded = cls != 0 && hasRounds(pc_->wManager.get());
        line += fighter("*", pc_->object(), pc_->Health + std::max(0.f, pc_->Armor), cls, loaded);
    }
    for (auto& b : gm_->AllBots) {
        if (!b || !b->activeInScene()) continue;
        auto* bot = b->getComponent<Qel_EnemyController>();
        // Dead and inactive bots are left out, so a fighter's disappearance from the lines marks
        // its end.
        if (!bot || bot->isDeath) continue;
        const std::string name = bot->PlayerName ? bot->PlayerName->text : std::string("bot");
        const bool loaded = bot->typeWeapon != 0 && hasRounds(bot->CurrentWeapon.get());
        line += fighter(name, *b, bot->Health + std::max(0.f, bot->Armor), bot->typeWeapon, loaded);
    }
    Samples.push_back(std::move(line));
}

namespace app {
bool attachRecorder(eng::Scene& scene) {
    auto* gm = scene.findComponent<Qel_GameManager>();
    if (!gm) return false;
    // Attaching twice to the same manager keeps the existing recorder and its samples.
    if (!gm->getComponent<MatchRecorder>()) gm->object().addComponent<MatchRecorder>();
    return true;
}
}  // namespace app
