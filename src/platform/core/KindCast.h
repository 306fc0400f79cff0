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
    static T* cast(Component* c) {
        if (!c) return nullptr;
        const int kind = c->kindId();
        auto& table = offsets();
        if (static_cast<size_t>(kind) >= table.size()) table.resize(static_cast<size_t>(kind) + 1, kUnknown);
        std::ptrdiff_t& offset = table[static_cast<size_t>(kind)];
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
        }
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    // Whether components of this concrete class are T's (learning it from `sample` if need be).
    static bool matches(Component& sample) { return cast(&sample) != nullptr; }

  private:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MAX;
    static std::vector<std::ptrdiff_t>& offsets() {
        static std::vector<std::ptrdiff_t> table;
        return table;
    }
};

template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>)
        return c;
    else
        return KindCast<T>::cast(c);
}

}  // namespace eng
