#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/KindCast.h"
#include "platform/core/Math.h"

namespace eng {

class Scene;

// A node of the scene tree: name, tag, layer, own active flag, ordered children, a transform and
// components. It is active in the scene when it and every parent are active.
class Object : public std::enable_shared_from_this<Object> {
  public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    int layer() const { return layer_; }
    void setLayer(int l);
    Scene* scene() const { return scene_; }
    std::string path() const;  // names from the scene root joined by "/", name[i] for repeated names

    // Activity.
    bool activeSelf() const { return active_; }
    bool activeInScene() const { return activeInTree_ && scene_ != nullptr; }
    void setActive(bool on);

    // Tree.
    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    Object* findChild(std::string_view name) const;  // a direct child by name
    Object* find(std::string_view path);             // a descendant by "a/b[1]/c" path
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // Moves this object under a new parent (nullptr: the scene root), keeping its world pose if asked.
    void setParent(Object* newParent, bool keepWorldPose = true);
    bool isDescendantOf(const Object& other) const;

    // Transform: local values and the world values that follow from the parents.
    Vec3 localPosition() const { return position_; }
    // Setting what is already there keeps the world values of the object and its subtree.
    void setLocalPosition(Vec3 p) {
        if (sameBits(p, position_)) return;
        position_ = p;
        invalidateWorld();
        if (!layoutPending_) noteLayoutChange();
    }
    float localRotation() const { return rotation_; }  // degrees about the depth axis
    void setLocalRotation(float deg) {
        if (sameBits(deg, rotation_)) return;
        rotation_ = deg;
        invalidateWorld();
    }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (sameBits(s, scale_)) return;
        scale_ = s;
        invalidateWorld();
    }
    // How much larger than now the object will stand once the scale animation playing on it ends (1:
    // none plays), so pictures under it are made once, at the size they settle at.
    float scaleSettling() const { return settling_; }
    void setScaleSettling(float factor) { settling_ = factor; }
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    float rotation() const;  // world, degrees
    void setRotation(float worldDeg);
    Vec3 lossyScale() const;
    Vec2 right() const;  // world direction of local +x
    Vec2 up() const;     // world direction of local +y
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    // Counts the times the world values went out of date (this object or a parent moved, turned,
    // scaled or changed parent). Reading it brings them up to date, so every later change counts: a
    // reader that keeps what it worked out from the world values can tell when to work it out again.
    uint32_t worldChanges() const {
        if (worldStale_) refreshWorld();
        return worldChanges_;
    }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(const ComponentType& type);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(const ComponentType& type) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Named operations: every component on this object that offers the name is called.
    // Returns how many components received it.
    int send(std::string_view operation, const OpArg& arg = {});
    // True when a component here offers the operation with a number for its argument.
    bool operationTakesNumber(std::string_view operation) const;

    bool destroyed() const { return destroyed_; }

    // The UI layout keeps what it worked out until something it reads changes: an object moved, shown,
    // hidden, re-parented or reordered, a component added or switched, a rectangle edited. Such a change
    // marks the object and its parents up to the first one already marked; `whole` asks for everything
    // below the object too (what was hidden may have been laid out for another screen). The layout
    // visits marked objects only, and clears the marks of what it visited.
    void noteLayoutChange(bool whole = false);
    bool layoutPending() const { return layoutPending_; }
    bool layoutWhole() const { return layoutWhole_; }
    void layoutDone() { layoutPending_ = layoutWhole_ = false; }

  private:
    friend class Scene;
    friend class Component;
    void attachComponent(std::shared_ptr<Component> c);
    void applyActivity(bool wasActive);  // sends life-cycle calls after a change of activity
    void markScene(Scene* s);
    void refreshActiveInTree();  // after a change of the own flag or the parent, for the subtree

    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    // x' = a x + c y + tx; y' = b x + d y + ty; z adds up along the chain.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        float z = 0;
        Affine operator*(const Affine& o) const;
        Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Vec2 applyInverse(Vec2 p) const;
    };
    // World values are kept until this object or a parent moves; a change marks the subtree (a stale
    // object's children are always stale too, so the marking stops at one already stale).
    void invalidateWorld() {
        if (!worldStale_) markWorldStale();
    }
    void markWorldStale();
    void refreshWorld() const {
        if (worldStale_) recomputeWorld();
    }
    void recomputeWorld() const;
    const Affine& worldMatrix() const {
        refreshWorld();
        return world_;
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInTree_ = true;  // this and every parent active
    bool destroyed_ = false;
    bool layoutPending_ = true;
    bool layoutWhole_ = true;
    mutable bool worldStale_ = true;
    uint32_t worldChanges_ = 0;
    mutable Affine world_;
    mutable float worldRotation_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
    Vec3 position_{};
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    float settling_ = 1;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<int> kinds_;  // the class number of each component, in the same order
    void removeComponent(const Component& c);
};

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* Object::getComponent() const {
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (auto* t = componentCast<T>(components_[i].get(), kinds_[i])) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (auto* t = componentCast<T>(components_[i].get(), kinds_[i])) out.push_back(t);
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInScene()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf()) continue;
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeSelf()) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_)
        for (auto* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace eng
