/*
 * Decides when a component takes part in its scene's passes. runs() combines the state flags,
 * refreshRuns() tells the scene when that answer changes, and setEnabled() does so before it sends
 * onEnable or onDisable. Skipped passes are recorded per concrete class instead, as bits indexed
 * by an id handed out on first use.
 */
#include "platform/core/Component.h"

#include <typeindex>
#include <vector>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace eng {

int Component::kindIdOf(const Component& c) {
    static std::unordered_map<std::type_index, int> ids;
    auto [it, added] = ids.try_emplace(std::type_index(typeid(c)), static_cast<int>(ids.size()));
    return it->second;
}

// The base hooks call this, so an override that calls its base version marks its whole kind as
// skipped too.
void Component::skipsPass(Pass pass) const {
    size_t kind = static_cast<size_t>(kindId());
    if (kind >= skippedPasses_.size()) skippedPasses_.resize(kind + 1, 0);
    skippedPasses_[kind] |= pass;
}

Scene& Component::scene() const {
    return *object_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInScene();
}

bool Component::runs() const {
    return awoken_ && started_ && isActiveAndEnabled();
}

void Component::refreshRuns() {
    bool now = runs();
    if (now == inPasses_) return;
    inPasses_ = now;
    if (passScene_) passScene_->setRunning(*this, now);
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshRuns();
    if (object_) object_->noteLayoutChange(true);  // a list or a canvas switched
    if (!awoken_ || destroyed_ || !object_->activeInScene()) return;
    if (on && !notifiedEnabled_) {
        // Set before the callback, so a nested setEnabled(false) sees it and still sends the
        // matching onDisable.
        notifiedEnabled_ = true;
        object_->scene()->queueStart(*this);
        onEnable();
    } else if (!on && notifiedEnabled_) {
        notifiedEnabled_ = false;
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    // A disabled component may still start a routine while its object is active; 0 means none was
    // started.
    if (!isActiveAndEnabled() && !(object_ && object_->activeInScene())) return 0;
    return scene().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (object_ && object_->scene()) scene().stopRoutine(id);
}

void Component::stopAllRoutines() {
    if (object_ && object_->scene()) scene().stopRoutinesOf(*this);
}

}  // namespace eng
