#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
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
    // The first active component of a kind, in tree order, that passes `pred` (no list is built).
    template <class T, class Pred>
    T* findComponentWhere(Pred&& pred) const;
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
    // Called by a component when it starts or stops being one the per-frame passes call.
    void setRunning(Component& c, bool on);
    void queueStart(Component& c);
    // Called by Object when components or tags join the scene: the indexes queries by kind and tag read.
    void indexComponent(Component& c);
    void indexTag(Object& o);
    bool loading() const { return loading_; }
    // Called by Object when an object in the scene changes layer; systems that sort pieces by layer
    // compare the count with the one they sorted at.
    void noteLayerChange() { ++layerChanges_; }
    uint64_t layerChanges() const { return layerChanges_; }
    // Called by Object when an object in the scene moves to another parent; what depends on the
    // ancestors of things compares the count with the one it looked at.
    void noteReparent() { ++reparents_; }
    uint64_t reparents() const { return reparents_; }
    // Called by Object when a component that acts on trigger notices joins an object of the scene.
    void noteTriggerListener() { ++triggerListeners_; }
    uint64_t triggerListeners() const { return triggerListeners_; }

    // Tree order: the order a walk of the tree from the root meets objects (and, on one object, its
    // components in their list order).
    static std::vector<int> treeKey(const Object& o);
    static bool comesBefore(const Component& a, const Component& b);
    static void sortInTreeOrder(std::vector<Component*>& list);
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
    // The components a pass calls, in creation order: only those that run now (see Component::runs),
    // so a frame does not look at what is switched off, hidden or asleep. A component leaves the lists
    // when it is destroyed, before it can be freed.
    using PassList = std::vector<Component*>;
    template <class F>
    void runPass(PassList& list, Component::Pass pass, F&& f);
    template <class T, class F>
    void forEachIndexed(F&& f) const;
    bool inActiveTree(const Object& o) const;  // under the root, it and every parent active
    void compactIndex();

    std::string name_;
    uint64_t layerChanges_ = 0;
    uint64_t reparents_ = 0;
    uint64_t triggerListeners_ = 0;
    int buildIndex_;
    std::shared_ptr<Object> root_;
    std::shared_ptr<Object> templates_;
    PassList passes_[3];  // update, late update, physics step
    uint64_t passEdits_ = 0;  // changes to the lists, for a pass that must find its place again
    bool clearing_ = false;   // the whole scene is going: the lists are dropped at once
    std::vector<std::weak_ptr<Component>> toStart_;
    std::vector<std::shared_ptr<Component>> startScratch_;  // runStarts' list, kept between frames
    static void sortForStart(std::vector<std::shared_ptr<Component>>& ready);
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<PendingDestroy> destroys_;
    uint64_t nextOrder_ = 1;
    bool loading_ = false;
    // Components by concrete class (Component::kindId) and objects by tag, as they joined the scene;
    // entries of destroyed things are skipped and dropped now and then.
    std::vector<std::vector<std::weak_ptr<Component>>> byKind_;
    std::unordered_map<std::string, std::vector<std::weak_ptr<Object>>> byTag_;
    size_t indexedSinceCompact_ = 0;
    // Systems by a number each system class draws the first time it is asked for (a frame asks often).
    static size_t newSystemSlot();
    template <class T>
    static size_t systemSlot() {
        static const size_t slot = newSystemSlot();
        return slot;
    }
    std::vector<SceneSystem*> systemIndex_;
    std::vector<std::unique_ptr<SceneSystem>> systemList_;
};

template <class T>
T* Scene::findComponent() const {
    return findComponentWhere<T>([](T*) { return true; });
}

template <class T, class Pred>
T* Scene::findComponentWhere(Pred&& pred) const {
    T* best = nullptr;
    const Component* bestComponent = nullptr;
    forEachIndexed<T>([&](T* t, Component& c) {
        if (!pred(t)) return;
        if (!bestComponent || comesBefore(c, *bestComponent)) {
            best = t;
            bestComponent = &c;
        }
    });
    return best;
}

template <class T>
std::vector<T*> Scene::findComponents() const {
    std::vector<std::pair<Component*, T*>> found;
    forEachIndexed<T>([&](T* t, Component& c) { found.emplace_back(&c, t); });
    if (found.size() > 1) {
        std::vector<Component*> order;
        order.reserve(found.size());
        for (auto& f : found) order.push_back(f.first);
        sortInTreeOrder(order);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : order) out.push_back(componentCast<T>(c));
        return out;
    }
    std::vector<T*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// Calls f(T*, Component&) for every component that is a T and sits in the active part of the tree.
template <class T, class F>
void Scene::forEachIndexed(F&& f) const {
    for (auto& kind : byKind_) {
        Component* sample = nullptr;
        for (auto& w : kind)
            if (auto c = w.lock()) {
                sample = c.get();
                break;
            }
        if (!sample || !componentCast<T>(sample)) continue;
        for (auto& w : kind) {
            auto c = w.lock();
            if (!c || c->destroyed_ || !c->object_ || !inActiveTree(*c->object_)) continue;
            f(componentCast<T>(c.get()), *c);
        }
    }
}

template <class T>
T& Scene::system() {
    const size_t slot = systemSlot<T>();
    if (slot < systemIndex_.size() && systemIndex_[slot]) return static_cast<T&>(*systemIndex_[slot]);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    if (slot >= systemIndex_.size()) systemIndex_.resize(slot + 1, nullptr);
    systemIndex_[slot] = sys.get();
    systemList_.push_back(std::move(sys));
    return ref;
}

template <class T>
T* Scene::findSystem() const {
    const size_t slot = systemSlot<T>();
    return slot < systemIndex_.size() ? static_cast<T*>(systemIndex_[slot]) : nullptr;
}

}  // namespace eng
