/*
 * Builds, wakes, steps and tears down the object tree of one scene. New or copied objects are
 * attached while loading_ is set and then woken as one step; woken components wait in toStart_
 * until the next update pass starts them, and setRunning keeps the per-pass lists of those to
 * call. Routines and destroys are queued with weak references, so a target that dies first is
 * simply dropped. Destruction is two-step: things are first marked and notified, then unlinked.
 * The tag and kind indexes may hold stale entries, so readers check each entry again.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace eng {

namespace {
// Slack in seconds for comparing times, so that rounding cannot cost an extra frame: a wait until
// 2.0 already counts as over at 1.9999995.
constexpr double kTimeEpsilon = 1e-6;

// Maps source pointers to their copies. A pointer that is not in the map comes back unchanged, so
// a reference out of the copied subtree still names the original target.
class CopyMap : public RemapContext {
  public:
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    Object* map(Object* o) const override {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const override {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// Builds the copy with no scene and no field values. Fields are left to the caller through pairs,
// because a field may refer to an object further along the tree that has no copy yet.
std::shared_ptr<Object> cloneTree(const Object& src, CopyMap& map,
                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto dst = std::make_shared<Object>(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->setLocalPosition(src.localPosition());
    dst->setLocalRotation(src.localRotation());
    dst->setLocalScale(src.localScale());
    map.objects[&src] = dst.get();
    for (auto& c : src.components()) {
        Component& copy = dst->addComponent(c->type());
        copy.setEnabled(c->enabled());
        map.components[c.get()] = &copy;
        pairs.emplace_back(c.get(), &copy);
    }
    for (auto& ch : src.children()) {
        auto kid = cloneTree(*ch, map, pairs);
        kid->setParent(dst.get(), false);
    }
    dst->setActive(src.activeSelf());
    return dst;
}
}  // namespace

// Both holders are marked with this scene, but the template holder is switched off, which keeps
// everything below it out of the active-only queries.
Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      root_(std::make_shared<Object>("")),
      templates_(std::make_shared<Object>("")) {
    root_->markScene(this);
    templates_->markScene(this);
    templates_->active_ = false;
    templates_->refreshActiveInTree();
}

// The counter is shared by all scenes, so a system class has the same slot in each of them. A
// scene's systemIndex_ can therefore have null gaps for classes it has not used.
size_t Scene::newSystemSlot() {
    static size_t count = 0;
    return count++;
}

Scene::~Scene() {
    destroyAll();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto obj = std::make_shared<Object>(std::move(name));
    Object& ref = *obj;
    bool wasLoading = loading_;
    loading_ = true;  // attach silently, then wake as one step
    obj->setParent(parent ? parent : root_.get(), false);
    loading_ = wasLoading;
    // Runs after loading_ is restored and even during a load, unlike copyInto, which then leaves
    // the waking to awakeAll.
    ref.applyActivity(false);
    return ref;
}

Object* Scene::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// An inactive object hides its whole subtree. The walk visits parents before children, so the
// result is already in tree order and needs no sort.
static void collectTagged(Object& o, std::string_view tag, std::vector<Object*>& out) {
    if (!o.activeSelf()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (auto& ch : o.children()) collectTagged(*ch, tag, out);
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) {
        if (tag != "Untagged") return out;  // untagged objects are not indexed: walk the tree
        for (auto& ch : root_->children()) collectTagged(*ch, tag, out);
        return out;
    }
    for (auto& w : it->second) {
        auto o = w.lock();
        // The tag is compared again because an object stays listed under an old tag until the
        // index is compacted.
        if (o && !o->destroyed_ && o->tag() == tag && inActiveTree(*o)) out.push_back(o.get());
    }
    if (out.size() > 1) {
        std::vector<std::pair<std::vector<int>, Object*>> keyed;
        keyed.reserve(out.size());
        for (Object* o : out) keyed.emplace_back(treeKey(*o), o);
        // Equal keys here mean the same object listed twice, so sorting brings duplicates together
        // and the loop below can drop them by looking only at the last one kept.
        std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        out.clear();
        for (auto& [key, o] : keyed)
            if (out.empty() || out.back() != o) out.push_back(o);
    }
    return out;
}

// ---- indexes by kind and tag ----

void Scene::indexComponent(Component& c) {
    const size_t kind = static_cast<size_t>(c.kindId());
    if (kind >= byKind_.size()) byKind_.resize(kind + 1);
    byKind_[kind].push_back(c.weak_from_this());
    // The 4097th addition since the last compaction triggers the next one, which spreads the cost
    // of the full sweep over many additions.
    if (++indexedSinceCompact_ > 4096) compactIndex();
}

void Scene::indexTag(Object& o) {
    if (o.tag() == "Untagged") return;
    auto& list = byTag_[o.tag()];
    auto self = o.weak_from_this();
    // Two weak pointers share an owner when neither orders before the other. This needs no lock
    // and also works on expired entries.
    for (auto& w : list)
        if (!w.owner_before(self) && !self.owner_before(w)) return;  // already listed
    list.push_back(std::move(self));
}

void Scene::compactIndex() {
    indexedSinceCompact_ = 0;
    for (auto& kind : byKind_)
        std::erase_if(kind, [](auto& w) {
            auto c = w.lock();
            return !c || c->destroyed_;
        });
    for (auto& entry : byTag_)
        std::erase_if(entry.second, [&tag = entry.first](auto& w) {
            auto o = w.lock();
            return !o || o->destroyed_ || o->tag() != tag;
        });
}

bool Scene::inActiveTree(const Object& o) const {
    // Only the root and the template holder have no parent among objects that were not destroyed,
    // and the holder is inactive.
    return o.activeInTree_ && o.scene_ == this && !o.destroyed_;
}

// Sibling positions from the root down: ordering these orders objects as a walk of the tree meets them.
std::vector<int> Scene::treeKey(const Object& o) {
    // The second child of the first top object gets {0, 1}. Its parent's key {0} is a prefix of
    // that and so sorts first; a holder itself gets an empty key.
    std::vector<int> key;
    for (const Object* p = &o; p->parent_; p = p->parent_) key.push_back(p->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

static int componentIndex(const Component& c) {
    auto& list = c.object().components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return static_cast<int>(i);
    return 0;
}

bool Scene::comesBefore(const Component& a, const Component& b) {
    if (a.object_ == b.object_) return componentIndex(a) < componentIndex(b);
    std::vector<int> ka = treeKey(*a.object_), kb = treeKey(*b.object_);
    if (ka != kb) return ka < kb;
    // Equal keys are possible for objects under different holders, as each holder counts its
    // children from 0. Neither comes first then, which keeps the ordering strict.
    return false;
}

void Scene::sortInTreeOrder(std::vector<Component*>& list) {
    std::vector<std::pair<std::vector<int>, Component*>> keyed;
    keyed.reserve(list.size());
    for (Component* c : list) {
        auto key = treeKey(*c->object_);
        key.push_back(componentIndex(*c));
        keyed.emplace_back(std::move(key), c);
    }
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    list.clear();
    for (auto& [key, c] : keyed) list.push_back(c);
}

Object& Scene::instantiate(const Object& source, Object* parent) {
    return copyInto(source, parent, nullptr, 0);
}

Object& Scene::instantiate(const Object& source, Vec3 worldPosition, float worldRotation, Object* parent) {
    return copyInto(source, parent, &worldPosition, worldRotation);
}

// Copies the subtree, redirects references inside it, places it, then wakes it as one step.
Object& Scene::copyInto(const Object& source, Object* parent, const Vec3* worldPosition,
                        float worldRotation) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = cloneTree(source, map, pairs);
    // Every object and component of the copy is in the map by now, so references between siblings
    // or up to a parent resolve whatever their order.
    for (auto& [src, dst] : pairs)
        for (auto& f : src->type().fields) f.copy(*dst, *src, map);
    Object& ref = *copy;
    bool wasLoading = loading_;
    loading_ = true;
    copy->setParent(parent ? parent : root_.get(), false);
    // Placed after it has its parent, since a world position is turned into a local one through
    // the parent, and before waking, so creation steps see the final place.
    if (worldPosition) {
        ref.setPosition(*worldPosition);
        ref.setRotation(worldRotation);
    }
    loading_ = wasLoading;
    // During a load the copy stays asleep, and awakeAll wakes it with the rest of the tree.
    if (!loading_) ref.applyActivity(false);
    return ref;
}

Object* Scene::findTemplate(std::string_view name) const {
    return templates_->findChild(name);
}

Object& Scene::addTemplate(std::string name, std::shared_ptr<Object> tmpl) {
    tmpl->setName(std::move(name));
    bool wasLoading = loading_;
    loading_ = true;
    tmpl->setParent(templates_.get(), false);
    loading_ = wasLoading;
    return *tmpl;
}

void Scene::destroy(Object& obj, float delay) {
    // A negative delay counts as zero. Queueing one object twice does no harm: the second entry
    // finds it gone or already marked as destroyed.
    destroys_.push_back({obj.weak_from_this(), {}, gameTime().time + std::max(0.f, delay)});
}

void Scene::destroy(Component& c) {
    destroys_.push_back({{}, c.weak_from_this(), gameTime().time});
}

void Scene::registerComponent(Component& c) {
    // Numbers only grow and are not reused, so sorting by order_ gives creation order. The pass
    // lists rely on this for their binary searches.
    c.order_ = nextOrder_++;
    c.passScene_ = this;
    toStart_.push_back(c.weak_from_this());
}

namespace {
// The position here is the index into passes_, and the run functions below use the same numbers: 0
// update, 1 late update, 2 physics step.
constexpr Component::Pass kPassOf[3] = {Component::kUpdatePass, Component::kLateUpdatePass,
                                        Component::kFixedUpdatePass};
}  // namespace

void Scene::setRunning(Component& c, bool on) {
    if (clearing_) return;
    // Counted even if no list changes in the end; a running pass then just looks up its place
    // again. Repeated calls with the same value are harmless, as listed is checked before each
    // edit.
    ++passEdits_;
    for (size_t p = 0; p < 3; ++p) {
        PassList& list = passes_[p];
        auto at = std::lower_bound(list.begin(), list.end(), c.order_,
                                   [](const Component* e, uint64_t o) { return e->order_ < o; });
        bool listed = at != list.end() && *at == &c;
        if (on && !listed && !Component::kindSkips(c.kindId(), kPassOf[p]))
            list.insert(at, &c);
        else if (!on && listed)
            list.erase(at);
    }
}

// A component that was not ready to start when last looked at comes back here when it is enabled
// and active again, so the start pass only looks at what was switched on.
void Scene::queueStart(Component& c) {
    if (!c.started_ && c.awoken_) toStart_.push_back(c.weak_from_this());
}

// Creation steps of every active object first, then the enable notifications.
void Scene::awakeAll() {
    // Cleared first, so that what an awake step instantiates wakes at once instead of waiting for
    // a load that is already over.
    loading_ = false;
    std::vector<Component*> woken;
    std::vector<Object*> order;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.activeSelf()) return;
        order.push_back(&o);
        for (auto& ch : o.children()) walk(*ch);
    };
    walk(*root_);
    // All components are numbered before any awake runs, so order_ follows the tree and whatever
    // an awake step creates comes later. Setting awoken_ first keeps them from being woken twice.
    for (Object* o : order)
        for (auto& c : o->components())
            if (!c->awoken_) {
                c->awoken_ = true;
                registerComponent(*c);
                woken.push_back(c.get());
            }
    for (Component* c : woken)
        if (!c->destroyed_) c->awake();
    // The state is tested afresh for each component, because an earlier awake or onEnable may have
    // destroyed it, switched it off or already notified it.
    for (Component* c : woken)
        if (!c->destroyed_ && c->enabled_ && !c->notifiedEnabled_ && c->object_->activeInScene()) {
            c->notifiedEnabled_ = true;
            queueStart(*c);
            c->onEnable();
        }
}

// Runs one per-frame pass over the running components in creation order. A component switched on or
// off by an earlier one is called or passed over as its turn comes; kinds found to do nothing in the
// pass leave its list.
template <class F>
void Scene::runPass(PassList& list, Component::Pass pass, F&& f) {
    uint64_t seen = passEdits_;
    bool dropSome = false;
    size_t i = 0;
    while (i < list.size()) {
        Component* c = list[i];
        if (Component::kindSkips(c->kindId(), pass)) {
            dropSome = true;
            ++i;
            continue;
        }
        // Read before the call, because the call may take c out of the list and the number is
        // still needed to find the place.
        const uint64_t order = c->order_;
        f(*c);
        if (passEdits_ == seen) {
            ++i;
            continue;
        }
        seen = passEdits_;  // the list changed under us: go on after the one just called
        // With orders 3, 5, 8, if the call on 5 removes both 3 and 5, the search lands on index 0,
        // which is 8; a plain ++i would skip it. A newcomer with a higher number still runs in
        // this pass, one with a lower number waits for the next.
        auto next = std::upper_bound(list.begin(), list.end(), order,
                                     [](uint64_t o, const Component* e) { return o < e->order_; });
        i = static_cast<size_t>(next - list.begin());
    }
    // Dropped only after the loop, so that the indexes used above stay right.
    if (dropSome)
        std::erase_if(list, [pass](const Component* c) { return Component::kindSkips(c->kindId(), pass); });
}

void Scene::runStarts() {
    if (toStart_.empty()) return;
    // The list is kept between frames (a shot's bullet and sparks start every few frames); a start
    // that starts others meanwhile gets a fresh one.
    std::vector<std::shared_ptr<Component>> ready = std::move(startScratch_);
    // The shared pointers in ready keep each component alive while the starts run, whatever those
    // starts release.
    ready.clear();
    for (auto& w : toStart_) {
        auto c = w.lock();
        if (!c || c->destroyed_ || c->started_) continue;
        if (c->isActiveAndEnabled()) ready.push_back(std::move(c));
    }
    toStart_.clear();  // the rest come back when they are switched on
    sortForStart(ready);
    for (auto& c : ready) {
        // An earlier start may have switched this one off, so it is looked at again. The list may
        // also hold a component twice, once from registration and once from queueStart; started_
        // stops the second call.
        if (c->started_ || !c->isActiveAndEnabled()) {
            if (!c->started_ && !c->destroyed_) toStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->refreshRuns();
        c->start();
    }
    // Releases the components but keeps the capacity for the next frame.
    ready.clear();
    startScratch_ = std::move(ready);
}

// By start order, then creation order. The few components of a frame arrive nearly sorted, so they are
// put in place one by one without the buffer a stable sort allocates; a scene's first frame is sorted.
void Scene::sortForStart(std::vector<std::shared_ptr<Component>>& ready) {
    auto before = [](const std::shared_ptr<Component>& a, const std::shared_ptr<Component>& b) {
        if (a->type().startOrder != b->type().startOrder) return a->type().startOrder < b->type().startOrder;
        return a->order_ < b->order_;
    };
    if (ready.size() > 32) {
        std::stable_sort(ready.begin(), ready.end(), before);
        return;
    }
    // Swaps only when strictly before, so ties keep their arrival order, just as the stable sort
    // does.
    for (size_t i = 1; i < ready.size(); ++i)
        for (size_t j = i; j > 0 && before(ready[j], ready[j - 1]); --j) std::swap(ready[j], ready[j - 1]);
}

void Scene::runFixedUpdate() {
    runPass(passes_[2], Component::kFixedUpdatePass, [](Component& c) { c.fixedUpdate(); });
}

void Scene::runUpdate() {
    // Starts run first, so a component woken since the last frame is started before this frame's
    // updates. One created during the updates waits for the next call.
    runStarts();
    runPass(passes_[0], Component::kUpdatePass, [](Component& c) { c.update(); });
}

void Scene::runLateUpdate() {
    runPass(passes_[1], Component::kLateUpdatePass, [](Component& c) { c.lateUpdate(); });
}

RoutineId Scene::startRoutine(Component& owner, Routine routine) {
    auto h = routine.release();
    // Ids begin at 1, so 0 tells the caller that there was no routine to run.
    if (!h) return 0;
    RoutineId id = nextRoutine_++;
    routines_.push_back({id, owner.weak_from_this(), h});
    // Runs the body up to its first wait right away. The local handle is used because the body may
    // start other routines and so move the entries of routines_. A routine that ends here is only
    // marked; runRoutines frees it.
    if (drive(h)) stopRoutine(id);
    return id;
}

// Resumes the innermost routine whose wait is over. Returns true when the routine has ended.
bool Scene::drive(Routine::Handle h) {
    const Time& t = gameTime();
    // Goes round again only when the body has just begun to await a child, so the child starts in
    // the same call. A parent awaiting a child that waits half a second is resumed once, then the
    // child runs to its timed wait and both report false.
    for (;;) {
        auto& p = h.promise();
        switch (p.wait.kind) {
            case RoutineWait::Kind::Child:
                if (p.child && !p.child.done() && !drive(p.child)) return false;
                // Only the handle is forgotten. The child's frame belongs to the Routine object
                // inside the parent's frame, which destroys it.
                p.child = {};
                break;
            case RoutineWait::Kind::GameTime:
                if (t.time + kTimeEpsilon < p.wait.until) return false;
                break;
            case RoutineWait::Kind::UnscaledTime:
                if (t.unscaledTime + kTimeEpsilon < p.wait.until) return false;
                break;
            case RoutineWait::Kind::Frame:
                // A wait made on frame 7 is over from frame 8 on, so it cannot end within the
                // frame that made it.
                if (t.frame <= p.wait.frame) return false;
                break;
            case RoutineWait::Kind::None:
                break;
        }
        // Must be cleared before resuming: the body records its next wait during resume, and
        // clearing afterwards would erase it.
        p.wait = {};
        h.resume();
        if (p.error) {
            auto e = p.error;
            p.error = nullptr;
            std::rethrow_exception(e);
        }
        // The final suspend keeps an ended frame in place, so its promise can still be read here.
        if (h.done()) return true;
        if (p.wait.kind != RoutineWait::Kind::Child) return false;
    }
}

void Scene::stopRoutine(RoutineId id) {
    // Losing the owner is the stop mark. A routine that stops itself therefore still runs on to
    // its next wait.
    for (auto& r : routines_)
        if (r.id == id && r.handle) r.owner.reset();  // reaped by runRoutines, never while running
}

void Scene::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_) {
        auto o = r.owner.lock();
        if (o.get() == &owner) r.owner.reset();
    }
}

void Scene::runRoutines() {
    // Routines started during this loop were already driven once by startRoutine, so they wait for
    // the next call. Entries are reached by index because an addition may move them.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        auto owner = routines_[i].owner.lock();
        // An inactive object ends its routines for good; they do not resume when it is switched on
        // again. The component's enabled flag is not looked at.
        if (!owner || owner->destroyed_ || !owner->object_->activeInScene()) {
            routines_[i].owner.reset();
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        if (drive(h)) routines_[i].owner.reset();
    }
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (!r.owner.expired()) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

void Scene::destroyNow(Component& c) {
    if (c.destroyed_) return;
    // onDisable comes before the destroyed mark and only balances an onEnable that was sent;
    // likewise onDestroy goes only to a component that was woken.
    if (c.notifiedEnabled_) {
        c.notifiedEnabled_ = false;
        c.onDisable();
    }
    c.destroyed_ = true;
    c.refreshRuns();
    stopRoutinesOf(c);
    if (c.awoken_) c.onDestroy();
}

void Scene::destroyNow(Object& obj) {
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    // The lists are copied because the handlers called below may change the originals. An object's
    // own components go before its children.
    auto comps = obj.components_;
    for (auto& c : comps) destroyNow(*c);
    auto kids = obj.children_;
    for (auto& ch : kids) destroyNow(*ch);
}

void Scene::runDestroys() {
    double now = gameTime().time + kTimeEpsilon;
    std::vector<PendingDestroy> due;
    // Due entries are moved out first, since handlers may queue more destroys, which then wait for
    // the next call. With a delay of 2 at time 10 an object stays until about 12. Component
    // entries have an empty object, so they are always due, and entries whose object is already
    // gone are dropped early.
    std::erase_if(destroys_, [&](PendingDestroy& d) {
        if (d.atTime > now && !d.object.expired()) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due) {
        if (auto c = d.component.lock()) {
            destroyNow(*c);
            c->object_->removeComponent(*c);
            c->object_->noteLayoutChange(true);
        } else if (auto o = d.object.lock()) {
            destroyNow(*o);
            // The local pointer o keeps the object alive while its parent lets go of it. The
            // parent link is cleared last, as the lines before still need it, and is not left
            // behind for others who hold the object.
            if (o->parent_) {
                auto& sib = o->parent_->children_;
                std::erase_if(sib, [&](auto& p) { return p == o; });
                o->parent_->noteLayoutChange();  // a list closes the gap
                o->parent_ = nullptr;
                o->refreshActiveInTree();
                o->markWorldStale();
            }
        }
    }
}

void Scene::destroyAll() {
    // Makes setRunning return at once, so the lists are emptied in one go below instead of being
    // edited for each component.
    clearing_ = true;
    for (auto& ch : std::vector(root_->children_)) destroyNow(*ch);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    root_->children_.clear();
    // Templates are dropped without destroy notices.
    templates_->children_.clear();
    for (auto& pass : passes_) pass.clear();
    clearing_ = false;
    toStart_.clear();
    destroys_.clear();
    byKind_.clear();
    byTag_.clear();
    // Systems go last, so the destroy handlers above can still reach them. The index is emptied
    // before the systems are freed, so it holds no pointer to a freed one.
    systemIndex_.clear();
    systemList_.clear();
}

}  // namespace eng
