#pragma once
#include <memory>
#include <type_traits>

namespace eng {

class Object;
class Component;

// A weak reference to an object or a component. Once its target is destroyed it reads as none in every
// test and comparison, so game code never touches a dead fighter or an expired projectile.
template <class T>
class Ref {
    using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;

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
            weak_ = std::static_pointer_cast<Base>(static_cast<Base*>(target)->shared_from_this());
        } else {
            weak_.reset();
        }
    }

    const std::weak_ptr<Base>& weakBase() const { return weak_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<Base> weak_;
    T* raw_ = nullptr;
};

}  // namespace eng
