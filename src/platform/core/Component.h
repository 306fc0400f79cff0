#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Routine.h"

namespace eng {

class Object;
class Scene;
class Collider;
template <class T>
class TypeBuilder;
struct Collision;

// Base of every component. The engine drives it through the life cycle below; a kind overrides what
// it needs. Kinds declare themselves with ENG_COMPONENT in the class and ENG_REGISTER in one source file.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const ComponentType& type() const = 0;

    Object& object() const { return *object_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // A small number for the component's concrete C++ class, the same for every instance of it.
    int kindId() const {
        if (kindId_ < 0) kindId_ = kindIdOf(*this);
        return kindId_;
    }

    // Timed routines; they end with the component or when its object is deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    // Life cycle.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // A kind that keeps these as they are is left out of their passes (and the physics' notices) after
    // its first call.
    virtual void update() { skipsPass(kUpdatePass); }
    virtual void lateUpdate() { skipsPass(kLateUpdatePass); }
    virtual void fixedUpdate() { skipsPass(kFixedUpdatePass); }
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) { skipsPass(kTriggerEnterPass); }
    virtual void onTriggerStay(Collider&) { skipsPass(kTriggerStayPass); }
    virtual void onTriggerExit(Collider&) { skipsPass(kTriggerExitPass); }
    virtual void onCollisionEnter(const Collision&) { skipsPass(kCollisionEnterPass); }

    enum Pass : uint8_t {
        kUpdatePass = 1,
        kLateUpdatePass = 2,
        kFixedUpdatePass = 4,
        kTriggerEnterPass = 8,
        kTriggerStayPass = 16,
        kTriggerExitPass = 32,
        kCollisionEnterPass = 64,
    };
    // Whether components of this concrete class are known to do nothing in the pass.
    static bool kindSkips(int kind, Pass pass) {
        return static_cast<size_t>(kind) < skippedPasses_.size() && (skippedPasses_[static_cast<size_t>(kind)] & pass);
    }

  private:
    friend class Object;
    friend class Scene;
    static int kindIdOf(const Component& c);
    void skipsPass(Pass pass) const;
    static inline std::vector<uint8_t> skippedPasses_;  // by kind id
    // Whether the per-frame passes call it now: woken, started, enabled, alive and in the active part of
    // its scene. Every change of these tells the scene, which keeps only such components in its passes.
    bool runs() const;
    void refreshRuns();
    Object* object_ = nullptr;
    Scene* passScene_ = nullptr;  // the scene whose passes it belongs to, once woken
    mutable int kindId_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool notifiedEnabled_ = false;  // whether onEnable was the last notification sent
    bool destroyed_ = false;
    bool inPasses_ = false;
    uint64_t order_ = 0;  // creation order, for the per-frame pass
};

}  // namespace eng

#define ENG_COMPONENT(T)                                \
  public:                                               \
    static const ::eng::ComponentType& staticType();    \
    const ::eng::ComponentType& type() const override { \
        return staticType();                            \
    }                                                   \
                                                        \
  private:

// In the source file of T: builds the kind's description from T::describe(TypeBuilder<T>&).
#define ENG_REGISTER(T)                                                            \
    const ::eng::ComponentType& T::staticType() {                                  \
        static const ::eng::ComponentType type = ::eng::TypeBuilder<T>::build(#T); \
        return type;                                                               \
    }                                                                              \
    [[maybe_unused]] static const bool eng_registered_##T =                        \
        ::eng::TypeRegistry::instance().add(T::staticType());
