#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {

class Collider;

// A per-scene engine service (physics world, UI, renderer state). The frame loop calls its hooks.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void fixedStep(float dt) {}  // after the components' physics steps
    virtual void frameStart() {}         // after input, before physics
    virtual void frameEnd() {}           // after routines and destroys
};

// A loaded scene: the object tree, its templates, the life-cycle bookkeeping, routines and delayed
// destroys. Components reach it through Component::scene().
class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // The invisible root; its children are the scene's top objects.
    Object& root() { return *root_; }
    const Object& root() const { return *root_; }
    Object& createObject(std::string name, Object* parent = nullptr);
    Object* find(std::string_view path) { return root_->find(path); }
    Object* findWithTag(std::string_view tag) const;  // the first active object with the tag
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const;  // the scene's single (first active) component of a kind
    template <class T>
    std::vector<T*> findComponents() const;

    // Copies of live objects or templates, with references inside the copy redirected to the copy.
    Object& instantiate(const Object& source, Object* parent = nullptr);
    Object& instantiate(const Object& source, Vec3 worldPosition, float worldRotation,
                        Object* parent = nullptr);

    // Templates are objects outside the tree, loaded from assets/templates by name.
    Object* findTemplate(std::string_view name) const;
    Object& addTemplate(std::string name, std::shared_ptr<Object> tmpl);
    Object& templateHolder() { return *templates_; }

    // Destroy at the end of the frame, or after a delay in game time.
    void destroy(Object& obj, float delay = 0);
    void destroy(Component& c);

    // Life cycle, driven by the engine loop.
    void awakeAll();  // creation steps of the whole loaded tree, then enables
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runRoutines();
    void runDestroys();
    void destroyAll();

    // Routines.
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component& owner);
    size_t routineCount() const { return routines_.size(); }

    // Systems, created on first use.
    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systemList_; }

    // Called by Object when components come to life in an active part of the tree.
    void registerComponent(Component& c);
    bool loading() const { return loading_; }
    void setLoading(bool on) { loading_ = on; }

  private:
    struct RoutineEntry {
        RoutineId id;
        std::weak_ptr<Component> owner;
        Routine::Handle handle;
    };
    struct PendingDestroy {
        std::weak_ptr<Object> object;
        std::weak_ptr<Component> component;
        double atTime;
    };
    Object& copyInto(const Object& source, Object* parent, const Vec3* worldPosition, float worldRotation);
    bool drive(Routine::Handle h);
    void runStarts();
    void destroyNow(Object& obj);
    void destroyNow(Component& c);
    template <class F>
    void forEachLive(F&& f);

    std::string name_;
    int buildIndex_;
    std::shared_ptr<Object> root_;
    std::shared_ptr<Object> templates_;
    std::vector<std::weak_ptr<Component>> live_;  // components in creation order
    std::vector<std::weak_ptr<Component>> toStart_;
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<PendingDestroy> destroys_;
    uint64_t nextOrder_ = 1;
    bool loading_ = false;
    std::map<std::type_index, SceneSystem*> systemIndex_;
    std::vector<std::unique_ptr<SceneSystem>> systemList_;
};

namespace detail {
template <class T>
void collectComponents(const Object& o, std::vector<T*>& out, bool firstOnly) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& ch : o.children()) {
        collectComponents(*ch, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace detail

template <class T>
T* Scene::findComponent() const {
    std::vector<T*> out;
    detail::collectComponents(*root_, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Scene::findComponents() const {
    std::vector<T*> out;
    detail::collectComponents(*root_, out, false);
    return out;
}

template <class T>
T& Scene::system() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemIndex_[typeid(T)] = sys.get();
    systemList_.push_back(std::move(sys));
    return ref;
}

template <class T>
T* Scene::findSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace eng
