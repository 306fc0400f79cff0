#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace eng {

Scene& Component::scene() const {
    return *object_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInScene();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!awoken_ || destroyed_ || !object_->activeInScene()) return;
    if (on && !notifiedEnabled_) {
        notifiedEnabled_ = true;
        onEnable();
    } else if (!on && notifiedEnabled_) {
        notifiedEnabled_ = false;
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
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
