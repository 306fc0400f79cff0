#pragma once
#include <memory>
#include <type_traits>

namespace eng {

class Object;
class Component;

// A weak reference to an object or a component. Once its target is destroyed it reads as none in every
// test and comparison, so game code never touches a dead fighter or an expired projectile. T may be a
// declared-only class: only setting a target needs it whole.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : weak_(other.weakBase()), raw_(other.get()) {}

    T* get() const { return weak_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    void reset(T* target = nullptr) {
        raw_ = target;
        if (target) {
            using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;
            weak_ = static_cast<Base*>(target)->shared_from_this();
        } else {
            weak_.reset();
        }
    }

    // The owner's lifetime, typed away so that the class of T is not needed to hold it.
    const std::weak_ptr<void>& weakBase() const { return weak_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<void> weak_;
    T* raw_ = nullptr;
};

}  // namespace eng
