#pragma once
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace player {
// The component of kind T on the object last asked about, kept until another object is asked about,
// so a fighter that asks about the same object frame after frame does not search its components
// every frame.
template <class T>
struct KeptComponent {
    eng::Ref<eng::Object> owner;
    eng::Ref<T> component;
    T* of(eng::Object* o) {
        if (!o) return nullptr;
        if (owner.get() != o) {
            owner = o;
            component = o->getComponent<T>();
        }
        return component.get();
    }
};
}  // namespace player
