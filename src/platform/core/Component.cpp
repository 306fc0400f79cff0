#include "platform/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace eng {

int Component::kindIdOf(const Component& c) {
    static std::unordered_map<std::type_index, int> ids;
    auto [it, added] = ids.try_emplace(std::type_index(typeid(c)), static_cast<int>(ids.size()));
    return it->second;
}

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
