/*
 * Plays a state machine of clips on an object and its children. A step moves the clock and gathers
 * the events passed, takes at most one transition, writes the pose, and only then sends the
 * events. Curves are sampled into slots, one for each value the controller drives, and slots are
 * grouped by target so an object or component field is written once per step. Binding happens at
 * the first step and records each slot's rest value, which relative curves add to, fades blend
 * with and released slots return to. Parameter changes and state changes clear a shared flag that
 * otherwise lets a step skip the transition search.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace eng {

// Registers the component type.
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

// Bounds the work when one huge step covers very many loops of a short clip; events of loops
// beyond the bound are not sent.
constexpr int kMaxLoopsPerStep = 1000;

}  // namespace

// ---- controller and parameters ----

bool Animator::ensureController() {
    // Loads lazily, so parameter calls made before the first step work too. Once a controller is
    // held this is a plain test, and a later change of the name field has no effect by itself.
    if (ctrl_) return true;
    if (controller.empty() || !object().scene()) return false;
    ctrl_ = object().scene()->system<AnimLibrary>().controller(controller);
    // Slots are bound at the next step and not here, so the rest values are those the rig has when
    // it is first posed.
    bound_ = false;
    resetToDefault();
    return true;
}

// Replaces the controller and restarts at its default state. With null the animator holds none,
// and the next call that needs one loads it by the name field again.
void Animator::setController(std::shared_ptr<const AnimController> c) {
    ctrl_ = std::move(c);
    bound_ = false;
    targets_.clear();  // slots of another controller mean other things
    targetSlots_.clear();
    pose_.clear();
    texts_.clear();
    scaleSlots_.clear();
    // With the targets gone there is nothing to restore, so the quick exit in writePose must not
    // count on the old pose.
    transformTargets_ = posedSomething_ = false;
    if (ctrl_) resetToDefault();
}

const AnimController* Animator::controllerData() {
    ensureController();
    return ctrl_.get();
}

// Puts parameters back to their defaults and enters the default state without a fade. Bindings and
// rest values stay, so slots the old state drove are still returned to rest at the next step.
void Animator::resetToDefault() {
    transitionsChecked_ = false;
    params_.clear();
    for (auto& p : ctrl_->params) params_.push_back(p.defaultValue);
    // No state is current while restarting, so enterState has nothing to fade from.
    state_ = -1;
    enterState(ctrl_->defaultState, 0, 0);
}

// Finds a parameter's index, or -1 when there is no controller, no such name, or the name has
// another type. The setters ignore -1 and the getters turn it into zero or false.
int Animator::param(std::string_view name, AnimParamType type) const {
    if (!ctrl_) return -1;
    const auto& params = ctrl_->params;
    if (params.empty()) return -1;
    // Names are unique: the hinted one, when it matches, is the one a search would find.
    size_t hint = paramHint_ < params.size() ? paramHint_ : 0;
    const AnimParamKey key = AnimParamKey::of(name);
    const AnimParam& hinted = params[hint];
    // The key holds every byte of a name of up to 16 characters, so equal keys settle it; a longer
    // name can differ in the middle and needs the full comparison.
    const bool hit = hinted.key == key && (key.settles() || hinted.name == name);
    int i = hit ? static_cast<int>(hint) : ctrl_->paramIndex(name);
    if (i < 0) return -1;
    // Guesses that callers go through parameters in declared order: after index 2 the next guess
    // is 3, and after the last one the hint is out of range and falls back to 0.
    paramHint_ = static_cast<size_t>(i) + 1;
    return params[i].type == type ? i : -1;
}

void Animator::setParam(int index, float v) {
    // Compares bits and not values, so writing the same NaN again counts as no change while 0 and
    // -0 count as different. An unchanged write keeps the flag, which matters because setters may
    // run each frame.
    if (std::memcmp(&params_[index], &v, sizeof v) == 0) return;
    params_[index] = v;
    transitionsChecked_ = false;
}

void Animator::setFloat(std::string_view name, float v) {
    ensureController();
    if (int i = param(name, AnimParamType::Float); i >= 0) setParam(i, v);
}
void Animator::setInt(std::string_view name, int v) {
    // Integers share the float storage of the other parameters, which holds whole numbers exactly
    // up to 16777216.
    ensureController();
    if (int i = param(name, AnimParamType::Int); i >= 0) setParam(i, static_cast<float>(v));
}
void Animator::setBool(std::string_view name, bool v) {
    ensureController();
    if (int i = param(name, AnimParamType::Bool); i >= 0) setParam(i, v ? 1.f : 0.f);
}
void Animator::setTrigger(std::string_view name) {
    ensureController();
    // The trigger stays set until a transition that tests it is taken or resetTrigger clears it.
    if (int i = param(name, AnimParamType::Trigger); i >= 0) setParam(i, 1);
}
void Animator::resetTrigger(std::string_view name) {
    ensureController();
    if (int i = param(name, AnimParamType::Trigger); i >= 0) setParam(i, 0);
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
    // Triggers can be read as bools too: the first lookup fails on the type, the second accepts
    // it.
    if (i < 0) i = param(name, AnimParamType::Trigger);
    return i >= 0 && params_[i] != 0;
}
bool Animator::hasParameter(std::string_view name) {
    ensureController();
    return ctrl_ && ctrl_->paramIndex(name) >= 0;
}

// ---- states ----

void Animator::play(std::string_view state, float normalizedTime) {
    // Jumps straight to the state, dropping a running fade and ignoring transition conditions.
    // Naming the current state restarts it; an unknown name changes nothing.
    if (!ensureController()) return;
    int s = ctrl_->stateIndex(state);
    if (s < 0) return;
    enterState(s, normalizedTime, 0);
}

const std::string& Animator::currentStateName() {
    // A static string, because the function returns a reference and needs something lasting to
    // refer to when there is no state.
    static const std::string kNone;
    ensureController();
    return ctrl_ && state_ >= 0 ? ctrl_->states[state_].name : kNone;
}

float Animator::clipLength() const {
    return ctrl_ && state_ >= 0 ? ctrl_->states[state_].clip->length : 0.f;
}

float Animator::normalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    // Not wrapped for looping states: 2.5 means halfway through the third loop.
    return time_ / ctrl_->states[state_].clip->length;
}

// Makes a state current at a normalised time. A positive fade keeps the state being left as the
// source, still running from where it was; a second fade begun during the first replaces that
// source, as only one is kept.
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
    transitionsChecked_ = false;
    time_ = normalizedTime * ctrl_->states[state].clip->length;
    // Start and end of the step coincide until the next advance, so time played in the old state
    // cannot count as passing an event or exit time of the new one.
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
        // Adds the object path and field name to an error that has none; one that already names an
        // object passes through untouched.
        throw ContentError(e.file(), object().path(), "controller", e.what());
    }
}

void Animator::onEnable() {
    // A restart clears parameters set while the object was hidden, so values meant for the new
    // showing must be set after this.
    if (resetOnEnable_ && ctrl_) resetToDefault();
    resetOnEnable_ = false;
}

void Animator::onDisable() {
    // Other code may read the scale settling of these objects, and no further step would reset it
    // while the animator is off.
    settleObjects();
    // Switched off on its own it freezes; hidden with its object it starts over when shown again.
    if (!object().activeInScene()) resetOnEnable_ = true;
}

void Animator::update() {
    const Time& t = engine().time();
    float dt = (unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed;
    // A paused clock, a speed of zero or a negative speed skips the whole step: no transitions, no
    // events and no pose written, so the rig is left as it stands.
    if (dt <= 0) return;
    step(dt);
}

// The order matters: transitions see the time just advanced, and the pose is then that of the
// state they chose. Events gathered before a transition are still sent, though they belong to the
// state just left.
void Animator::step(float dt) {
    if (!ensureController()) return;
    if (!bound_) rebind();
    advance(dt);
    takeTransitions();
    writePose();
    if (pending_.empty()) return;
    auto keep = ctrl_;  // event handlers may change the controller; the events belong to its clips
    std::vector<const AnimEvent*> events;
    // Emptied before sending, since a handler may step the animator or change its state, and the
    // list being walked must not change under it.
    events.swap(pending_);
    for (const AnimEvent* e : events) object().send(e->operation, e->arg);
}

void Animator::advance(float dt) {
    const AnimState& s = ctrl_->states[state_];
    bool inclusive = firstStep_;
    firstStep_ = false;
    prevTime_ = time_;
    // Time keeps growing across loops and is wrapped only when sampling, which lets events and
    // exit times tell one loop from the next.
    time_ += dt * s.speed;
    if (s.hasEvents) collectEvents(s, prevTime_, time_, inclusive);
    // Remembered for exitTimeReached, which runs after firstStep_ has been cleared.
    firstChecked_ = inclusive;
    // The source of the fade keeps playing at its own speed but sends no events. The fade itself
    // runs on the animator's time: at animator speed 2 a 0.2 second fade takes 0.1 seconds,
    // whatever the speeds of the two states.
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
    // Open at the start and closed at the end, so an event exactly on the border of two steps
    // fires in the first one and not again in the second.
    auto passed = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
    if (!s.loop) {
        for (auto& e : events)
            if (passed(e.time)) pending_.push_back(&e);
        return;
    }
    float len = s.clip->length;
    // With a clip of length 1, a step from 0.9 to 2.1 tries loops 0 to 2. An event at 0.5 gives
    // 0.5, 1.5 and 2.5, of which only 1.5 was passed.
    long k0 = static_cast<long>(std::floor(from / len));
    long k1 = static_cast<long>(std::floor(to / len));
    k1 = std::min(k1, k0 + kMaxLoopsPerStep);
    for (long k = k0; k <= k1; ++k)
        for (auto& e : events)
            if (passed(e.time + static_cast<float>(k) * len)) pending_.push_back(&e);
}

// Whether the last advance reached the exit time. For a looping state and an exit time below 1
// this holds only in the step that crosses it; otherwise it stays true from then on, so an exit
// time of 2.5 on a looping state means after two and a half loops.
bool Animator::exitTimeReached(const AnimState& s, float exitTime) const {
    float len = s.length;
    float n0 = prevTime_ / len, n1 = time_ / len;
    if (s.loop && exitTime < 1) {
        // A looping state passes its exit time once per loop.
        float a = n0 - exitTime, b = n1 - exitTime;
        // The floor goes up when the exit time is crossed: for 0.75 and a step from 0.6 to 0.8,
        // the differences -0.15 and 0.05 have floors -1 and 0. The second test catches a state
        // entered exactly at its exit time, where no crossing would show.
        return std::floor(b) > std::floor(a) || (firstChecked_ && a == 0);
    }
    return n1 >= exitTime;
}

// All conditions must hold; an empty list does, which is how a transition waits for its exit time
// alone.
bool Animator::conditionsHold(const AnimCondition* conditions, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
        const AnimCondition& c = conditions[i];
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
                // Both sides are cut to whole numbers first, so 2.9 equals 2 here.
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
    const AnimController& c = *ctrl_;
    const AnimState& s = c.states[state_];
    const bool fading = fadeFrom_ >= 0;
    // The search is skipped when it failed before and nothing it depends on has changed:
    // parameters, state, and whether a fade runs, which decides if a state may re-enter itself.
    // States with exit times are searched each step, because there time alone can change the
    // answer.
    if (transitionsChecked_ && checkedState_ == state_ && checkedFading_ == fading && !s.timed) return;
    for (const AnimCandidate& k : s.candidates) {
        // An "any" transition into the current state needs permission and must wait for a running
        // fade to end; otherwise a condition that stays true would restart the fade each step.
        if (k.fromAny && k.to == state_ && (!k.canTransitionToSelf || fadeFrom_ >= 0)) continue;
        if (k.hasExitTime && !exitTimeReached(s, k.exitTime)) continue;
        if (!conditionsHold(c.conditionPool.data() + k.firstCondition, k.conditionCount)) continue;
        const AnimTransition& t = c.transitions[k.transition];
        // Uses up only the triggers this transition tests; others stay set for later steps. The
        // direct write needs no flag change, since enterState clears it.
        for (auto& cond : t.conditions)
            if (c.params[cond.param].type == AnimParamType::Trigger) params_[cond.param] = 0;
        enterState(t.to, t.offset, t.duration);
        return;
    }
    transitionsChecked_ = true;
    checkedState_ = state_;
    checkedFading_ = fading;
}

// ---- pose ----

float Animator::sampleTime(const AnimState& s, float time) const {
    float len = s.length;
    if (!s.loop) return std::min(time, len);
    float t = std::fmod(time, len);
    return t < 0 ? t + len : t;
}

// Samples one state into a buffer of the slots: 0 for the current state, 1 for the one being faded
// out. Slots the state has no curve for keep their driven flag down, which writePose relies on.
void Animator::sampleState(int state, float time, int buffer) {
    const AnimState& s = ctrl_->states[state];
    if (s.curves.empty()) return;
    const float t = sampleTime(s, time);
    // False only for NaN, in which case constant curves take the general path instead of the
    // shortcut.
    const bool timeIsNumber = t == t;
    const float* times = s.keyTimes.data();
    const float* values = s.keyValues.data();
    SlotPose* pose = pose_.data();
    for (const AnimStateCurve& k : s.curves) {
        SlotPose& p = pose[k.slot];
        // The slot found no matching child or field when binding, so there is nothing to sample
        // for.
        if (p.target < 0) continue;
        if (k.text)
            texts_[k.slot].sampled[buffer] = &k.text->sampleText(t);
        else if (k.constant && timeIsNumber)
            p.value[buffer] = values[k.first] + (k.relative ? p.rest : 0.f);
        else
            p.value[buffer] =
                sampleKeys(times + k.first, values + k.first, k.count, k.step, t) + (k.relative ? p.rest : 0.f);
        p.driven[buffer] = true;
    }
}

void Animator::writePose() {
    const bool fading = fadeFrom_ >= 0 && fadeDuration_ > 0;
    // A pose written in the step before rules this exit out, so one more full pass runs and
    // returns the released slots to rest.
    if (!fading && !posedSomething_ && ctrl_->states[state_].curves.empty()) {
        // Nothing animated now or just before: the objects only hear that no scale clip plays.
        if (transformTargets_)
            for (const Target& t : targets_)
                if (t.kind == TargetKind::Transform)
                    if (Object* o = t.object.get()) o->setScaleSettling(1);
        return;
    }
    sampleState(state_, time_, 0);
    const float w = fading ? clamp01(fadeElapsed_ / fadeDuration_) : 1.f;
    if (fading) sampleState(fadeFrom_, fadeFromTime_, 1);
    bool posed = false;
    for (size_t s = 0; s < pose_.size(); ++s) {
        SlotPose& p = pose_[s];
        const bool d0 = p.driven[0], d1 = fading && p.driven[1];
        // The flags are consumed here so that the next sampling starts with them down.
        p.driven[0] = p.driven[1] = false;
        p.outDriven = false;
        if (!d0 && !d1) {
            if (p.wasDriven) {  // no longer animated: back to how the rig was
                // Written once only: in the next step wasDriven is false and the slot is left
                // alone, so other code may then set the value.
                p.out = p.rest;
                if (p.text) texts_[s].out = &texts_[s].rest;
                p.outDriven = true;
            }
        } else if (fading && p.continuous) {
            float from = d1 ? p.value[1] : p.rest;
            float to = d0 ? p.value[0] : p.rest;
            p.out = from + (to - from) * w;
            p.outDriven = true;
        } else {
            // Values that cannot be blended switch to the new state's at once; if only the old
            // state drives the slot, its value holds until the fade ends.
            p.out = d0 ? p.value[0] : p.value[1];
            if (p.text) texts_[s].out = texts_[s].sampled[d0 ? 0 : 1];
            p.outDriven = true;
        }
        p.wasDriven = d0 || d1;
        posed = posed || p.wasDriven;
    }
    posedSomething_ = posed;
    // Must come before the targets are written, as writeTransform reads the settling scale from
    // the slots.
    findSettledScales();
    for (const Target& t : targets_) {
        if (t.kind == TargetKind::Transform)
            writeTransform(t);
        else
            writeField(t);
    }
}

// A scale curve of a clip that plays once says where the object will stand when it ends: its last key,
// or its first where it ends at nothing (a closing window is drawn at the size it closes from).
void Animator::findSettledScales() {
    const AnimState& s = ctrl_->states[state_];
    const bool settling = !s.loop && time_ < s.length && !s.settles.empty();
    // NaN marks a slot with no settling scale, so that a value from an earlier state is not
    // reused.
    for (int slot : scaleSlots_) pose_[slot].settleTo = std::numeric_limits<float>::quiet_NaN();
    if (!settling) return;
    for (const AnimSettle& k : s.settles) {
        const float rest = k.relative ? pose_[k.slot].rest : 0.f;
        const float last = k.last + rest;
        // For a scale going from 1 to 0 the last value is too small to use, so 1 is taken.
        pose_[k.slot].settleTo = std::fabs(last) > 0.01f ? last : k.first + rest;
    }
}

void Animator::settleObjects() {
    if (!ctrl_) return;
    for (auto& t : targets_) {
        Object* o = t.kind == TargetKind::Transform ? t.object.get() : nullptr;
        if (o) o->setScaleSettling(1);
    }
}

void Animator::writeTransform(const Target& t) {
    Object* o = t.object.get();
    if (!o) return;
    const int* slots = targetSlots_.data() + t.firstSlot;
    // Starts from the object's present values, so components without a driven slot keep what other
    // code gave them.
    Vec3 p = o->localPosition(), sc = o->localScale();
    float r = o->localRotation();
    // -1 means no slot drives the active flag, so it is not touched.
    int active = -1;
    bool moved = false;
    for (uint32_t i = 0; i < t.slotCount; ++i) {
        const SlotPose& s = pose_[slots[i]];
        if (!s.outDriven) continue;
        const float v = s.out;
        if (s.property == AnimProperty::Active) {
            active = v > 0.5f;
            continue;
        }
        if (s.property == AnimProperty::Field) continue;
        moved = true;
        switch (s.property) {
            case AnimProperty::PositionX:
                p.x = v;
                break;
            case AnimProperty::PositionY:
                p.y = v;
                break;
            case AnimProperty::PositionZ:
                p.z = v;
                break;
            case AnimProperty::Rotation:
                r = v;
                break;
            case AnimProperty::ScaleX:
                sc.x = v;
                break;
            case AnimProperty::ScaleY:
                sc.y = v;
                break;
            case AnimProperty::Active:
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
    if (t.scales)
        for (uint32_t i = 0; i < t.slotCount; ++i) {
            const SlotPose& s = pose_[slots[i]];
            if ((s.property != AnimProperty::ScaleX && s.property != AnimProperty::ScaleY) || std::isnan(s.settleTo))
                continue;
            const float now = s.property == AnimProperty::ScaleX ? sc.x : sc.y;
            // The factor from the present scale to the final one: at 0.5 on the way to 1 it is 2.
            // It is limited to 0.25 to 4, and a scale close to zero leaves it at 1 to avoid
            // dividing by it.
            if (std::fabs(now) > 0.01f) settling = std::clamp(s.settleTo / now, 0.25f, 4.f);
            // One factor serves the whole object, taken from its first scale slot that has a
            // settling value.
            break;
        }
    o->setScaleSettling(settling);
    // Done last, once position and scale are set, and only on a real change.
    if (active >= 0 && o->activeSelf() != (active == 1)) o->setActive(active == 1);
}

// Writes one component field from its driven slots. Plain values use the first driven slot;
// colours and vectors gather one slot per channel, since the field is set as a whole.
void Animator::writeField(const Target& t) {
    const int* slots = targetSlots_.data() + t.firstSlot;
    int firstDriven = -1;
    size_t driven = 0;
    for (uint32_t i = 0; i < t.slotCount; ++i)
        if (pose_[slots[i]].outDriven) {
            if (firstDriven < 0) firstDriven = slots[i];
            ++driven;
        }
    if (firstDriven < 0) return;  // nothing to write: the component is left alone
    Component* c = t.component.get();
    if (!c) return;
    if (t.laysOut) c->object().noteLayoutChange();
    const SlotPose& first = pose_[firstDriven];
    float v = first.out;
    switch (t.valueKind) {
        case ValueKind::Float:
            t.field->animate(*c, v);
            return;
        case ValueKind::Int:
            // Rounded to the nearest whole number, so 1.6 writes 2.
            t.field->animate(*c, static_cast<int>(std::lround(v)));
            return;
        case ValueKind::Bool:
            t.field->animate(*c, v > 0.5f);
            return;
        case ValueKind::Text:
            t.field->animate(*c, texts_[firstDriven].out ? *texts_[firstDriven].out : std::string());
            return;
        case ValueKind::Channels:
        case ValueKind::Other:
            break;
    }
    // Colours and vectors: patch the channels driven, keep the others as the component has them.
    float parts[4] = {0, 0, 0, 1};
    const size_t n = t.channels;
    // The read is needed only when some channel is not driven; with all of them driven, each part
    // is overwritten below.
    if (driven < n && t.field->read) t.field->read(*c, parts);
    for (uint32_t i = 0; i < t.slotCount; ++i) {
        const SlotPose& s = pose_[slots[i]];
        if (s.outDriven) parts[s.channel] = s.out;
    }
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
    // The old binding is kept until the end, because rest values are carried over from it.
    auto oldTargets = std::move(targets_);
    auto oldPose = std::move(pose_);
    auto oldTexts = std::move(texts_);
    targets_.clear();
    const size_t n = ctrl_->slots.size();
    pose_.assign(n, {});
    texts_.assign(n, {});
    std::vector<std::vector<int>> slotsOf;  // per target
    auto targetFor = [&](Object* o, Component* c, const FieldInfo* f, const std::string& typeName) {
        // Slots for the same object and field share a target, so the x and y of a position become
        // one write.
        for (size_t i = 0; i < targets_.size(); ++i)
            if (targets_[i].object.get() == o && targets_[i].component.get() == c && targets_[i].field == f)
                return static_cast<int>(i);
        Target t;
        t.kind = c ? TargetKind::Field : TargetKind::Transform;
        t.object = o;
        t.component = c;
        t.field = f;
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
        slotsOf.emplace_back();
        return static_cast<int>(targets_.size()) - 1;
    };
    for (size_t s = 0; s < n; ++s) {
        const AnimSlot& slot = ctrl_->slots[s];
        SlotPose& b = pose_[s];
        b.property = slot.property;
        b.channel = static_cast<int8_t>(slot.channel);
        b.text = slot.text;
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
                    targets_[b.target].scales = true;
                    break;
                case AnimProperty::ScaleY:
                    b.rest = o->localScale().y;
                    targets_[b.target].scales = true;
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
            // The curve must match the kind of field: text with text, a channel within range for
            // colours and vectors, and no channel for single values.
            bool fits = f && f->animate && text == slot.text &&
                        (channels ? slot.channel >= 0 && slot.channel < static_cast<int>(channels)
                                  : slot.channel < 0);
            if (!fits) {
                log().write("Animator " + object().path() + ": cannot animate " + slot.component + "." +
                            slot.field + " on \"" + slot.path + "\" for " + ctrl_->name);
                continue;
            }
            b.target = targetFor(o, c, f, typeName);
            // The current value is read in its dumped form, which handles the different field
            // types in one way.
            auto j = f->dump(*c, NoPaths{});
            if (text)
                texts_[s].rest = j.is_string() ? j.get<std::string>() : std::string();
            else if (channels && j.is_array() && slot.channel < static_cast<int>(j.size()) &&
                     j[slot.channel].is_number())
                b.rest = j[slot.channel].get<float>();
            else if (j.is_boolean())
                b.rest = j.get<bool>() ? 1.f : 0.f;
            else if (j.is_number())
                b.rest = j.get<float>();
            // Text, bools and integers have no useful in-between, so fades switch them.
            b.continuous = !text && typeName != "bool" && typeName != "int";
        }
        // Rebinding the same thing keeps the pose it had at first, so relative curves do not drift.
        if (s < oldPose.size() && oldPose[s].target >= 0 && oldTargets[oldPose[s].target].object.get() == o) {
            b.rest = oldPose[s].rest;
            texts_[s].rest = oldTexts[s].rest;
        }
        slotsOf[b.target].push_back(static_cast<int>(s));
    }
    targetSlots_.clear();
    scaleSlots_.clear();
    transformTargets_ = false;
    posedSomething_ = false;
    for (size_t i = 0; i < targets_.size(); ++i) {
        // Each target's slots lie side by side in one list: targets with slots 0, 2 and with slot
        // 1 give the list 0, 2, 1, starting at 0 and 2.
        targets_[i].firstSlot = static_cast<uint32_t>(targetSlots_.size());
        targets_[i].slotCount = static_cast<uint32_t>(slotsOf[i].size());
        targetSlots_.insert(targetSlots_.end(), slotsOf[i].begin(), slotsOf[i].end());
        transformTargets_ = transformTargets_ || targets_[i].kind == TargetKind::Transform;
        if (targets_[i].scales) scaleSlots_.insert(scaleSlots_.end(), slotsOf[i].begin(), slotsOf[i].end());
    }
    bound_ = true;
}

}  // namespace eng
