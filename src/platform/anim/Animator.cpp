#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace eng {

ENG_REGISTER(Animator)

void Animator::describe(TypeBuilder<Animator>& b) {
    b.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime);
}

namespace {

// Field values are read back through the dump codec; paths never appear in a single value.
class NoPaths : public DumpContext {
  public:
    std::string pathOf(const Object*) const override { return {}; }
};

constexpr int kMaxLoopsPerStep = 1000;

}  // namespace

// ---- controller and parameters ----

bool Animator::ensureController() {
    if (ctrl_) return true;
    if (controller.empty() || !object().scene()) return false;
    ctrl_ = object().scene()->system<AnimLibrary>().controller(controller);
    bound_ = false;
    resetToDefault();
    return true;
}

void Animator::setController(std::shared_ptr<const AnimController> c) {
    ctrl_ = std::move(c);
    bound_ = false;
    targets_.clear();  // slots of another controller mean other things
    bindings_.clear();
    if (ctrl_) resetToDefault();
}

const AnimController* Animator::controllerData() {
    ensureController();
    return ctrl_.get();
}

void Animator::resetToDefault() {
    params_.clear();
    for (auto& p : ctrl_->params) params_.push_back(p.defaultValue);
    state_ = -1;
    enterState(ctrl_->defaultState, 0, 0);
}

int Animator::param(std::string_view name, AnimParamType type) const {
    if (!ctrl_) return -1;
    int i = ctrl_->paramIndex(name);
    return i >= 0 && ctrl_->params[i].type == type ? i : -1;
}

void Animator::setFloat(std::string_view name, float v) {
    ensureController();
    if (int i = param(name, AnimParamType::Float); i >= 0) params_[i] = v;
}
void Animator::setInt(std::string_view name, int v) {
    ensureController();
    if (int i = param(name, AnimParamType::Int); i >= 0) params_[i] = static_cast<float>(v);
}
void Animator::setBool(std::string_view name, bool v) {
    ensureController();
    if (int i = param(name, AnimParamType::Bool); i >= 0) params_[i] = v ? 1.f : 0.f;
}
void Animator::setTrigger(std::string_view name) {
    ensureController();
    if (int i = param(name, AnimParamType::Trigger); i >= 0) params_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    ensureController();
    if (int i = param(name, AnimParamType::Trigger); i >= 0) params_[i] = 0;
}
float Animator::getFloat(std::string_view name) {
    ensureController();
    int i = param(name, AnimParamType::Float);
    return i >= 0 ? params_[i] : 0.f;
}
int Animator::getInt(std::string_view name) {
    ensureController();
    int i = param(name, AnimParamType::Int);
    return i >= 0 ? static_cast<int>(params_[i]) : 0;
}
bool Animator::getBool(std::string_view name) {
    ensureController();
    int i = param(name, AnimParamType::Bool);
    if (i < 0) i = param(name, AnimParamType::Trigger);
    return i >= 0 && params_[i] != 0;
}
bool Animator::hasParameter(std::string_view name) {
    ensureController();
    return ctrl_ && ctrl_->paramIndex(name) >= 0;
}

// ---- states ----

void Animator::play(std::string_view state, float normalizedTime) {
    if (!ensureController()) return;
    int s = ctrl_->stateIndex(state);
    if (s < 0) return;
    enterState(s, normalizedTime, 0);
}

const std::string& Animator::currentStateName() {
    static const std::string kNone;
    ensureController();
    return ctrl_ && state_ >= 0 ? ctrl_->states[state_].name : kNone;
}

float Animator::clipLength() const {
    return ctrl_ && state_ >= 0 ? ctrl_->states[state_].clip->length : 0.f;
}

float Animator::normalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    return time_ / ctrl_->states[state_].clip->length;
}

void Animator::enterState(int state, float normalizedTime, float fade) {
    if (fade > 0 && state_ >= 0) {
        fadeFrom_ = state_;
        fadeFromTime_ = time_;
        fadeElapsed_ = 0;
        fadeDuration_ = fade;
    } else {
        fadeFrom_ = -1;
    }
    state_ = state;
    time_ = normalizedTime * ctrl_->states[state].clip->length;
    prevTime_ = time_;
    firstStep_ = true;
}

// ---- stepping ----

// Loading at creation reports a bad controller name while the scene loads, with the object's path.
void Animator::awake() {
    try {
        ensureController();
    } catch (const ContentError& e) {
        if (!e.objectPath().empty()) throw;
        throw ContentError(e.file(), object().path(), "controller", e.what());
    }
}

void Animator::onEnable() {
    if (resetOnEnable_ && ctrl_) resetToDefault();
    resetOnEnable_ = false;
}

void Animator::onDisable() {
    settleObjects();
    // Switched off on its own it freezes; hidden with its object it starts over when shown again.
    if (!object().activeInScene()) resetOnEnable_ = true;
}

void Animator::update() {
    const Time& t = engine().time();
    float dt = (unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed;
    if (dt <= 0) return;
    step(dt);
}

void Animator::step(float dt) {
    if (!ensureController()) return;
    auto keep = ctrl_;  // event handlers may change the controller
    if (!bound_) rebind();
    advance(dt);
    takeTransitions();
    writePose();
    if (pending_.empty()) return;
    std::vector<const AnimEvent*> events;
    events.swap(pending_);
    for (const AnimEvent* e : events) object().send(e->operation, e->arg);
}

void Animator::advance(float dt) {
    const AnimState& s = ctrl_->states[state_];
    bool inclusive = firstStep_;
    firstStep_ = false;
    prevTime_ = time_;
    time_ += dt * s.speed;
    collectEvents(s, prevTime_, time_, inclusive);
    firstChecked_ = inclusive;
    if (fadeFrom_ >= 0) {
        fadeFromTime_ += dt * ctrl_->states[fadeFrom_].speed;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) fadeFrom_ = -1;
    }
}

// Every event time passed in (from, to], each loop of the clip counted; `inclusive` adds `from` itself
// (the first step of a state, so an event at time 0 fires).
void Animator::collectEvents(const AnimState& s, float from, float to, bool inclusive) {
    const auto& events = s.clip->events;
    if (events.empty()) return;
    auto passed = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
    if (!s.loop) {
        for (auto& e : events)
            if (passed(e.time)) pending_.push_back(&e);
        return;
    }
    float len = s.clip->length;
    long k0 = static_cast<long>(std::floor(from / len));
    long k1 = static_cast<long>(std::floor(to / len));
    k1 = std::min(k1, k0 + kMaxLoopsPerStep);
    for (long k = k0; k <= k1; ++k)
        for (auto& e : events)
            if (passed(e.time + static_cast<float>(k) * len)) pending_.push_back(&e);
}

bool Animator::exitTimeReached(const AnimTransition& t) const {
    const AnimState& s = ctrl_->states[state_];
    float len = s.clip->length;
    float n0 = prevTime_ / len, n1 = time_ / len;
    if (s.loop && t.exitTime < 1) {
        // A looping state passes its exit time once per loop.
        float a = n0 - t.exitTime, b = n1 - t.exitTime;
        return std::floor(b) > std::floor(a) || (firstChecked_ && a == 0);
    }
    return n1 >= t.exitTime;
}

bool Animator::conditionsHold(const AnimTransition& t) const {
    for (auto& c : t.conditions) {
        float v = params_[c.param];
        bool ok = false;
        switch (c.op) {
            case AnimConditionOp::Greater:
                ok = v > c.value;
                break;
            case AnimConditionOp::Less:
                ok = v < c.value;
                break;
            case AnimConditionOp::Equals:
                ok = static_cast<int>(v) == static_cast<int>(c.value);
                break;
            case AnimConditionOp::NotEqual:
                ok = static_cast<int>(v) != static_cast<int>(c.value);
                break;
            case AnimConditionOp::True:
            case AnimConditionOp::Trigger:
                ok = v != 0;
                break;
            case AnimConditionOp::False:
                ok = v == 0;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// At most one transition per step: "any" transitions first, then the current state's, in file order.
void Animator::takeTransitions() {
    auto fits = [&](int index) {
        const AnimTransition& t = ctrl_->transitions[index];
        if (t.from < 0 && t.to == state_ && (!t.canTransitionToSelf || fadeFrom_ >= 0)) return false;
        return (!t.hasExitTime || exitTimeReached(t)) && conditionsHold(t);
    };
    int chosen = -1;
    for (int i : ctrl_->anyTransitions)
        if (fits(i)) {
            chosen = i;
            break;
        }
    if (chosen < 0)
        for (int i : ctrl_->stateTransitions[state_])
            if (fits(i)) {
                chosen = i;
                break;
            }
    if (chosen < 0) return;
    const AnimTransition& t = ctrl_->transitions[chosen];
    for (auto& c : t.conditions)
        if (ctrl_->params[c.param].type == AnimParamType::Trigger) params_[c.param] = 0;
    enterState(t.to, t.offset, t.duration);
}

// ---- pose ----

float Animator::sampleTime(const AnimState& s, float time) const {
    float len = s.clip->length;
    if (!s.loop) return std::min(time, len);
    float t = std::fmod(time, len);
    return t < 0 ? t + len : t;
}

void Animator::sampleState(int state, float time, int buffer) {
    const AnimState& s = ctrl_->states[state];
    float t = sampleTime(s, time);
    auto& values = values_[buffer];
    auto& texts = texts_[buffer];
    auto& driven = driven_[buffer];
    std::fill(driven.begin(), driven.end(), 0);
    const auto& curves = s.clip->curves;
    for (size_t i = 0; i < curves.size(); ++i) {
        int slot = s.curveSlots[i];
        if (bindings_[slot].target < 0) continue;
        const AnimCurve& c = curves[i];
        if (c.isText())
            texts[slot] = &c.sampleText(t);
        else
            values[slot] = c.sample(t) + (c.relative ? bindings_[slot].rest : 0.f);
        driven[slot] = 1;
    }
}

void Animator::writePose() {
    sampleState(state_, time_, 0);
    bool fading = fadeFrom_ >= 0 && fadeDuration_ > 0;
    float w = fading ? clamp01(fadeElapsed_ / fadeDuration_) : 1.f;
    if (fading) sampleState(fadeFrom_, fadeFromTime_, 1);
    for (size_t s = 0; s < bindings_.size(); ++s) {
        const Binding& b = bindings_[s];
        bool d0 = driven_[0][s], d1 = fading && driven_[1][s];
        outDriven_[s] = 0;
        if (!d0 && !d1) {
            if (wasDriven_[s]) {  // no longer animated: back to how the rig was
                out_[s] = b.rest;
                outText_[s] = &b.restText;
                outDriven_[s] = 1;
            }
        } else if (fading && b.continuous) {
            float from = d1 ? values_[1][s] : b.rest;
            float to = d0 ? values_[0][s] : b.rest;
            out_[s] = from + (to - from) * w;
            outDriven_[s] = 1;
        } else {
            out_[s] = d0 ? values_[0][s] : values_[1][s];
            outText_[s] = d0 ? texts_[0][s] : texts_[1][s];
            outDriven_[s] = 1;
        }
        wasDriven_[s] = d0 || d1;
    }
    findSettledScales();
    for (auto& t : targets_) writeTarget(t);
}

// A scale curve of a clip that plays once says where the object will stand when it ends: its last key,
// or its first where it ends at nothing (a closing window is drawn at the size it closes from).
void Animator::findSettledScales() {
    settleTo_.assign(bindings_.size(), std::numeric_limits<float>::quiet_NaN());
    const AnimState& s = ctrl_->states[state_];
    if (s.loop || time_ >= s.clip->length) return;
    const auto& curves = s.clip->curves;
    for (size_t i = 0; i < curves.size(); ++i) {
        const AnimCurve& c = curves[i];
        if ((c.property != AnimProperty::ScaleX && c.property != AnimProperty::ScaleY) || c.values.empty())
            continue;
        const int slot = s.curveSlots[i];
        const float rest = c.relative ? bindings_[slot].rest : 0.f;
        const float last = c.values.back() + rest;
        settleTo_[slot] = std::fabs(last) > 0.01f ? last : c.values.front() + rest;
    }
}

void Animator::settleObjects() {
    if (!ctrl_) return;
    for (auto& t : targets_) {
        Object* o = t.kind == TargetKind::Transform ? t.object.get() : nullptr;
        if (o) o->setScaleSettling(1);
    }
}

void Animator::writeTarget(const Target& t) {
    const auto& slots = ctrl_->slots;
    if (t.kind == TargetKind::Transform) {
        Object* o = t.object.get();
        if (!o) return;
        Vec3 p = o->localPosition(), sc = o->localScale();
        float r = o->localRotation();
        int active = -1;
        bool moved = false;
        for (int s : t.slots) {
            if (!outDriven_[s]) continue;
            float v = out_[s];
            switch (slots[s].property) {
                case AnimProperty::PositionX:
                    p.x = v;
                    moved = true;
                    break;
                case AnimProperty::PositionY:
                    p.y = v;
                    moved = true;
                    break;
                case AnimProperty::PositionZ:
                    p.z = v;
                    moved = true;
                    break;
                case AnimProperty::Rotation:
                    r = v;
                    moved = true;
                    break;
                case AnimProperty::ScaleX:
                    sc.x = v;
                    moved = true;
                    break;
                case AnimProperty::ScaleY:
                    sc.y = v;
                    moved = true;
                    break;
                case AnimProperty::Active:
                    active = v > 0.5f;
                    break;
                case AnimProperty::Field:
                    break;
            }
        }
        if (moved) {
            o->setLocalPosition(p);
            o->setLocalRotation(r);
            o->setLocalScale(sc);
        }
        float settling = 1;
        for (int s : t.slots) {
            const AnimProperty kind = slots[s].property;
            if ((kind != AnimProperty::ScaleX && kind != AnimProperty::ScaleY) || std::isnan(settleTo_[s])) continue;
            const float now = kind == AnimProperty::ScaleX ? sc.x : sc.y;
            if (std::fabs(now) > 0.01f) settling = std::clamp(settleTo_[s] / now, 0.25f, 4.f);
            break;
        }
        o->setScaleSettling(settling);
        if (active >= 0 && o->activeSelf() != (active == 1)) o->setActive(active == 1);
        return;
    }
    Component* c = t.component.get();
    if (!c) return;
    int firstDriven = -1;
    for (int s : t.slots)
        if (outDriven_[s]) {
            firstDriven = s;
            break;
        }
    if (firstDriven < 0) return;
    if (t.laysOut) c->object().noteLayoutChange();
    float v = out_[firstDriven];
    switch (t.valueKind) {
        case ValueKind::Float:
            t.field->animate(*c, v);
            return;
        case ValueKind::Int:
            t.field->animate(*c, static_cast<int>(std::lround(v)));
            return;
        case ValueKind::Bool:
            t.field->animate(*c, v > 0.5f);
            return;
        case ValueKind::Text:
            t.field->animate(*c, outText_[firstDriven] ? *outText_[firstDriven] : std::string());
            return;
        case ValueKind::Channels:
        case ValueKind::Other:
            break;
    }
    // Colours and vectors: patch the channels driven, keep the others as the component has them.
    float parts[4] = {0, 0, 0, 1};
    const size_t n = t.channels;
    size_t driven = 0;
    for (int s : t.slots) driven += outDriven_[s];
    if (driven < n && t.field->read) t.field->read(*c, parts);
    for (int s : t.slots)
        if (outDriven_[s]) parts[slots[s].channel] = out_[s];
    if (n == 4)
        t.field->animate(*c, Color{parts[0], parts[1], parts[2], parts[3]});
    else if (n == 3)
        t.field->animate(*c, Vec3{parts[0], parts[1], parts[2]});
    else
        t.field->animate(*c, Vec2{parts[0], parts[1]});
}

// ---- binding ----

void Animator::rebind() {
    if (!ensureController()) return;
    auto oldTargets = std::move(targets_);
    auto oldBindings = std::move(bindings_);
    targets_.clear();
    bindings_.assign(ctrl_->slots.size(), {});
    auto targetFor = [&](Object* o, Component* c, const FieldInfo* f, const std::string& typeName) {
        for (size_t i = 0; i < targets_.size(); ++i)
            if (targets_[i].object.get() == o && targets_[i].component.get() == c && targets_[i].field == f)
                return static_cast<int>(i);
        Target t;
        t.kind = c ? TargetKind::Field : TargetKind::Transform;
        t.object = o;
        t.component = c;
        t.field = f;
        t.typeName = typeName;
        t.laysOut = c && (componentCast<RectTransform>(c) || componentCast<VerticalLayoutGroup>(c) ||
                          componentCast<Canvas>(c));
        if (typeName == "float")
            t.valueKind = ValueKind::Float;
        else if (typeName == "int")
            t.valueKind = ValueKind::Int;
        else if (typeName == "bool")
            t.valueKind = ValueKind::Bool;
        else if (typeName == "text" || typeName == "picture")
            t.valueKind = ValueKind::Text;
        else
            t.valueKind = ValueKind::Channels;
        t.channels = typeName == "colour" ? 4 : typeName == "vector3" ? 3 : 2;
        targets_.push_back(std::move(t));
        return static_cast<int>(targets_.size()) - 1;
    };
    for (size_t s = 0; s < ctrl_->slots.size(); ++s) {
        const AnimSlot& slot = ctrl_->slots[s];
        Binding& b = bindings_[s];
        Object* o = slot.path.empty() ? &object() : object().find(slot.path);
        if (!o) {
            log().write("Animator " + object().path() + ": no child \"" + slot.path + "\" for " +
                        ctrl_->name);
            continue;
        }
        if (slot.property != AnimProperty::Field) {
            b.target = targetFor(o, nullptr, nullptr, {});
            switch (slot.property) {
                case AnimProperty::PositionX:
                    b.rest = o->localPosition().x;
                    break;
                case AnimProperty::PositionY:
                    b.rest = o->localPosition().y;
                    break;
                case AnimProperty::PositionZ:
                    b.rest = o->localPosition().z;
                    break;
                case AnimProperty::Rotation:
                    b.rest = o->localRotation();
                    break;
                case AnimProperty::ScaleX:
                    b.rest = o->localScale().x;
                    break;
                case AnimProperty::ScaleY:
                    b.rest = o->localScale().y;
                    break;
                case AnimProperty::Active:
                    b.rest = o->activeSelf() ? 1.f : 0.f;
                    b.continuous = false;
                    break;
                case AnimProperty::Field:
                    break;
            }
        } else {
            const ComponentType* type = TypeRegistry::instance().find(slot.component);
            Component* c = type ? o->getComponent(*type) : nullptr;
            const FieldInfo* f = c ? type->field(slot.field) : nullptr;
            const std::string typeName = f ? f->typeName : std::string();
            bool text = typeName == "text" || typeName == "picture";
            size_t channels = typeName == "colour"    ? 4
                              : typeName == "vector3" ? 3
                              : typeName == "vector2" ? 2
                                                      : 0;
            bool fits = f && f->animate && text == slot.text &&
                        (channels ? slot.channel >= 0 && slot.channel < static_cast<int>(channels)
                                  : slot.channel < 0);
            if (!fits) {
                log().write("Animator " + object().path() + ": cannot animate " + slot.component + "." +
                            slot.field + " on \"" + slot.path + "\" for " + ctrl_->name);
                continue;
            }
            b.target = targetFor(o, c, f, typeName);
            auto j = f->dump(*c, NoPaths{});
            if (text)
                b.restText = j.is_string() ? j.get<std::string>() : std::string();
            else if (channels && j.is_array() && slot.channel < static_cast<int>(j.size()) &&
                     j[slot.channel].is_number())
                b.rest = j[slot.channel].get<float>();
            else if (j.is_boolean())
                b.rest = j.get<bool>() ? 1.f : 0.f;
            else if (j.is_number())
                b.rest = j.get<float>();
            b.continuous = !text && typeName != "bool" && typeName != "int";
        }
        // Rebinding the same thing keeps the pose it had at first, so relative curves do not drift.
        if (s < oldBindings.size() && oldBindings[s].target >= 0 &&
            oldTargets[oldBindings[s].target].object.get() == o) {
            b.rest = oldBindings[s].rest;
            b.restText = oldBindings[s].restText;
        }
        targets_[b.target].slots.push_back(static_cast<int>(s));
    }
    size_t n = bindings_.size();
    for (int k = 0; k < 2; ++k) {
        values_[k].assign(n, 0);
        texts_[k].assign(n, nullptr);
        driven_[k].assign(n, 0);
    }
    wasDriven_.assign(n, 0);
    out_.assign(n, 0);
    outText_.assign(n, nullptr);
    outDriven_.assign(n, 0);
    bound_ = true;
}

}  // namespace eng
