/*
 * Keeps a tree of objects consistent while activity, parents, transforms and components change.
 * Activity and scene membership are pushed down the tree, while layout marks climb to the parents.
 * Moves only mark world values stale, and the next reader recomputes them from the parents down.
 * Changes that can switch an object on or off note activeInScene() first, update the flags, then
 * call applyActivity, which compares the two and sends the life-cycle calls.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Scene.h"

namespace eng {

// The product applies o first and then this, so the parent stands on the left. With a parent
// turned 90 degrees at (10, 0), a child at (2, 0) lands at (10, 2).
Object::Affine Object::Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b,
            b * o.a + d * o.b,
            a * o.c + c * o.d,
            b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty,
            z + o.z};
}

Vec2 Object::Affine::applyInverse(Vec2 p) const {
    float det = a * d - b * c;
    // A zero scale flattens the matrix and leaves no inverse; the answer is then (0, 0) instead of
    // a division by almost zero.
    if (std::abs(det) < 1e-12f) return {};
    float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
}

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

void Object::refreshActiveInTree() {
    bool now = active_ && (!parent_ || parent_->activeInTree_);
    if (now == activeInTree_) return;  // the subtree below already agrees
    // Must be set before the loops, because each child reads its parent's flag.
    activeInTree_ = now;
    for (auto& c : components_) c->refreshRuns();
    for (auto& ch : children_) ch->refreshActiveInTree();
}

void Object::setActive(bool on) {
    if (active_ == on) return;
    // Has to be read before the flag flips. Under an inactive parent it is false before and after,
    // so only the own flag changes and no life-cycle call goes out.
    bool was = activeInScene();
    active_ = on;
    noteLayoutChange(true);  // a list arranges only what shows
    refreshActiveInTree();
    applyActivity(was);
}

// Walks the part of the subtree whose activity changed and sends the life-cycle calls it needs.
void Object::applyActivity(bool wasActive) {
    bool now = activeInScene();
    if (now == wasActive || !scene_ || scene_->loading()) return;
    auto comps = components_;  // handlers may add or remove components
    for (auto& c : comps) {
        // An earlier handler may have destroyed this component or detached it, and the copied list
        // still holds it.
        if (c->destroyed_ || c->object_ != this) continue;
        if (now) {
            if (!c->awoken_) {
                // Set before the call, so a handler that switches the object off and on again
                // can't cause a second awake().
                c->awoken_ = true;
                scene_->registerComponent(*c);
                c->awake();
            }
            // Activity is asked again because awake() may have switched the object off.
            // notifiedEnabled_ pairs the calls: onDisable() goes only to a component that got
            // onEnable().
            if (c->enabled_ && !c->notifiedEnabled_ && activeInScene()) {
                c->notifiedEnabled_ = true;
                scene_->queueStart(*c);
                c->onEnable();
            }
        } else {
            if (c->notifiedEnabled_) {
                c->notifiedEnabled_ = false;
                c->onDisable();
            }
            scene_->stopRoutinesOf(*c);
        }
    }
    auto kids = children_;
    // A child whose own flag is off was inactive before and after, so its subtree needs no calls.
    for (auto& ch : kids)
        if (ch->active_ && ch->parent_ == this) ch->applyActivity(wasActive);
}

void Object::noteLayoutChange(bool whole) {
    if (whole) layoutWhole_ = true;
    layoutPending_ = true;
    // Climbing can stop at a marked parent because those above it are marked too. The climb starts
    // even if this object was already marked: new objects begin marked, and their parents may not
    // be.
    for (Object* p = parent_; p && !p->layoutPending_; p = p->parent_) p->layoutPending_ = true;
}

void Object::markScene(Scene* s) {
    if (scene_ == s) return;  // the whole subtree already belongs to it
    scene_ = s;
    for (auto& c : components_) c->refreshRuns();
    if (s) {
        s->indexTag(*this);
        for (auto& c : components_) s->indexComponent(*c);
    }
    for (auto& ch : children_) ch->markScene(s);
}

void Object::setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    if (scene_) scene_->noteLayerChange();
}

void Object::setTag(std::string t) {
    if (t == tag_) return;
    tag_ = std::move(t);
    if (scene_) scene_->indexTag(*this);
}

// The root's name is left out of its descendants' paths. The first of several equal names stays
// bare and later ones are numbered from 1, so the second "Enemy" under "World" is
// "World/Enemy[1]", which find() on the root resolves.
std::string Object::path() const {
    if (!parent_) return name_;
    std::string own = name_;
    int same = 0;
    for (auto& s : parent_->children_) {
        if (s.get() == this) break;
        if (s->name_ == name_) ++same;
    }
    if (same > 0) own += "[" + std::to_string(same) + "]";
    return parent_->parent_ ? parent_->path() + "/" + own : own;
}

Object* Object::findChild(std::string_view name) const {
    for (auto& ch : children_)
        if (ch->name_ == name) return ch.get();
    return nullptr;
}

// One step of a path: "name" or "name[i]" (the i-th sibling of that name).
static Object* findStep(const Object& o, std::string_view step) {
    int index = 0;
    if (!step.empty() && step.back() == ']') {
        auto open = step.rfind('[');
        if (open != std::string_view::npos) {
            auto num = step.substr(open + 1, step.size() - open - 2);
            auto r = std::from_chars(num.data(), num.data() + num.size(), index);
            // Brackets count as an index only if a whole number fills them; otherwise they stay
            // part of the name. The reset to 0 matters for text such as "[2x]", where 2 has
            // already been stored.
            if (r.ec == std::errc() && r.ptr == num.data() + num.size())
                step = step.substr(0, open);
            else
                index = 0;
        }
    }
    // The index drops only on a name match, because && skips the decrement otherwise. For "a[1]"
    // the first "a" lowers it to 0 and the second is returned.
    for (auto& ch : o.children())
        if (ch->name() == step && index-- == 0) return ch.get();
    return nullptr;
}

// An empty path gives this object, "." stays in place, and a step that finds nothing ends the walk
// with null.
Object* Object::find(std::string_view path) {
    Object* cur = this;
    while (cur && !path.empty()) {
        auto slash = path.find('/');
        auto step = path.substr(0, slash);
        if (step == ".") {
        } else {
            cur = findStep(*cur, step);
        }
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return cur;
}

int Object::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return;
    // This copy keeps the object alive while the list lets go of it.
    auto self = *it;
    sib.erase(it);
    // Limited after the removal, so the index is the final position: moving A to 2 in A, B, C
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
    parent_->noteLayoutChange();
}

void Object::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// An object counts as its own descendant.
bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (!newParent && scene_) newParent = &scene_->root();
    // Moving under its own descendant would close a loop and cut the branch off from the tree.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(*this))) return;
    bool was = activeInScene();
    // The world pose must be read while the old parent is still in place.
    Vec3 wp = position();
    float wr = rotation();
    std::shared_ptr<Object> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        self = *it;
        sib.erase(it);
        parent_->noteLayoutChange();
    } else {
        // Needs an object already owned by a shared_ptr; otherwise shared_from_this() throws.
        self = shared_from_this();
    }
    parent_ = newParent;
    if (scene_) scene_->noteReparent();
    refreshActiveInTree();
    markWorldStale();
    // With no new parent and no scene the object is just detached, and self is released on return,
    // so the caller must hold its own pointer to keep it.
    if (newParent) {
        newParent->children_.push_back(self);
        markScene(newParent->scene_);
    }
    noteLayoutChange(true);
    // Only position and rotation are restored. The local scale stays, so the world size can change
    // under a scaled parent.
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
    }
    // Runs last so that handlers see the finished move. Going from one active parent to another
    // sends nothing.
    applyActivity(was);
}

void Object::markWorldStale() {
    worldStale_ = true;
    ++worldChanges_;
    // A stale child's subtree is stale already, so skipping it loses nothing.
    for (auto& ch : children_)
        if (!ch->worldStale_) ch->markWorldStale();
}

// The same arithmetic, in the same order, as composing the parents' transforms on every call.
void Object::recomputeWorld() const {
    float r = rotation_ * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine local{cs * scale_.x, sn * scale_.x, -sn * scale_.y, cs * scale_.y,
                 position_.x,   position_.y,   position_.z};
    if (parent_) {
        // Climbs recursively to the nearest ancestor that is up to date, then composes on the way
        // back.
        parent_->refreshWorld();
        world_ = parent_->world_ * local;
        Vec3 ps = parent_->worldScale_;
        worldScale_ = {ps.x * scale_.x, ps.y * scale_.y, ps.z * scale_.z};
        // Under a mirrored parent (an odd number of negative scales) turning the object one way turns
        // it the other way on screen, so its local angle counts backwards there: a fighter facing left
        // swings its arms the way it is drawn.
        bool mirrored = ps.x * ps.y < 0;
        // Under a mirrored parent at 10 degrees, a local 30 gives -20.
        worldRotation_ = parent_->worldRotation_ + (mirrored ? -rotation_ : rotation_);
    } else {
        world_ = local;
        worldScale_ = scale_;
        worldRotation_ = rotation_;
    }
    worldStale_ = false;
}

Vec3 Object::position() const {
    if (!parent_) return position_;
    // Kept world values hold the very sums worked out below: the parents' matrix applied to the local
    // position, and nothing has moved since.
    if (!worldStale_) return {world_.tx, world_.ty, world_.z};
    // Only the parent's matrix is needed here, so this object stays stale until something asks for
    // its full world values.
    const Affine& m = parent_->worldMatrix();
    Vec2 p = m.apply(position_.xy());
    return {p.x, p.y, m.z + position_.z};
}

void Object::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    const Affine& m = parent_->worldMatrix();
    Vec2 p = m.applyInverse(world.xy());
    setLocalPosition({p.x, p.y, world.z - m.z});
}

float Object::rotation() const {
    if (!parent_) return rotation_;
    refreshWorld();
    return worldRotation_;
}

void Object::setRotation(float worldDeg) {
    if (!parent_) {
        setLocalRotation(worldDeg);
        return;
    }
    parent_->refreshWorld();
    // Undoes the sum in recomputeWorld: for -20 under a mirrored parent at 10, the turn is -30 and
    // the local angle 30.
    float turn = worldDeg - parent_->worldRotation_;
    Vec3 ps = parent_->worldScale_;
    setLocalRotation(ps.x * ps.y < 0 ? -turn : turn);
}

Vec3 Object::lossyScale() const {
    if (!parent_) return scale_;
    refreshWorld();
    return worldScale_;
}

// Built from the angle alone, so it has length 1 and ignores the object's scale, mirrored or not.
Vec2 Object::right() const {
    float r = rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Object::up() const {
    float r = rotation() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

Vec2 Object::transformPoint(Vec2 local) const {
    return worldMatrix().apply(local);
}
Vec2 Object::inverseTransformPoint(Vec2 world) const {
    return worldMatrix().applyInverse(world);
}

void Object::attachComponent(std::shared_ptr<Component> c) {
    c->object_ = this;
    // Both lists must grow and shrink together, because the templated lookups use one index for
    // the two.
    kinds_.push_back(c->kindId());
    components_.push_back(c);
    noteLayoutChange(true);
    if (scene_) scene_->indexComponent(*c);
    if (scene_ && c->type().hearsTriggers) scene_->noteTriggerListener();
    // A component added while the scene loads or the object is inactive isn't woken here;
    // applyActivity does that when the object becomes active.
    if (scene_ && !scene_->loading() && activeInScene()) {
        c->awoken_ = true;
        scene_->registerComponent(*c);
        c->awake();
        if (c->enabled_ && !c->notifiedEnabled_ && activeInScene()) {
            c->notifiedEnabled_ = true;
            scene_->queueStart(*c);
            c->onEnable();
        }
    }
}

void Object::removeComponent(const Component& c) {
    for (size_t i = 0; i < components_.size();) {
        if (components_[i].get() == &c) {
            components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
            kinds_.erase(kinds_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

Component& Object::addComponent(const ComponentType& type) {
    auto c = type.create();
    // Taken before the move empties c.
    Component& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

Component* Object::getComponent(const ComponentType& type) const {
    // Compares the addresses of the type descriptors, so a match needs the very same descriptor.
    for (auto& c : components_)
        if (&c->type() == &type) return c.get();
    return nullptr;
}

bool Object::operationTakesNumber(std::string_view operation) const {
    for (auto& c : components_)
        if (auto* op = c->type().operation(operation); op && op->takesNumber) return true;
    return false;
}

int Object::send(std::string_view operation, const OpArg& arg) {
    int n = 0;
    // Operations may add or remove components, so the loop runs over a copy: newcomers miss this
    // call and destroyed ones are skipped. Disabled components and inactive objects still receive
    // it.
    auto comps = components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (auto* op = c->type().operation(operation)) {
            op->call(*c, arg);
            ++n;
        }
    }
    return n;
}

}  // namespace eng
