#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace eng {

// Answers "is this component a T, and where is its T part" without a cast chain: the first time a
// concrete class is asked about T, one real cast finds the answer and the offset of the T part, and
// every later question is a table look-up by the component's class number.
template <class T>
class KindCast {
  public:
    static T* cast(Component* c) { return c ? cast(c, c->kindId()) : nullptr; }
    // The same for a component whose class number the caller already holds (an object keeps those of
    // its components side by side, so a search by kind reads no component that is not a match).
    static T* cast(Component* c, int kind) {
        std::ptrdiff_t offset = kUnknown;
        if (static_cast<size_t>(kind) < table_.size()) offset = table_[static_cast<size_t>(kind)];
        if (offset == kUnknown) offset = learn(c, kind);
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    // Whether components of this concrete class are T's (learning it from `sample` if need be).
    static bool matches(Component& sample) { return cast(&sample) != nullptr; }

  private:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MAX;
    static std::ptrdiff_t learn(Component* c, int kind) {
        if (static_cast<size_t>(kind) >= table_.size()) table_.resize(static_cast<size_t>(kind) + 1, kUnknown);
        T* t = dynamic_cast<T*>(c);
        std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
        table_[static_cast<size_t>(kind)] = offset;
        return offset;
    }
    static inline std::vector<std::ptrdiff_t> table_;  // by class number
};

template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>)
        return c;
    else
        return KindCast<T>::cast(c);
}

template <class T>
T* componentCast(Component* c, int kind) {
    if constexpr (std::is_same_v<T, Component>)
        return c;
    else
        return KindCast<T>::cast(c, kind);
}

}  // namespace eng
