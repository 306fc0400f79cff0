#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace eng {

struct FieldInfo;
template <class T>
class TypeBuilder;

// Plays a state machine of clips on its object and the object's children. Parameters set by game code
// choose the transitions; clip events call named operations on the object. It steps in the frame's
// per-frame pass with game time (so time scale 0 freezes it) or, with `unscaledTime`, with real time.
// A disabled animator holds its pose and state; an object that is deactivated and shown again starts
// over from the default state with default parameters (windows play their opening again).
class Animator : public Component {
    ENG_COMPONENT(Animator)
  public:
    static void describe(TypeBuilder<Animator>& b);

    // Scene fields.
    std::string controller;     // assets/anim/<controller>.json
    float speed = 1;            // multiplies every state's speed
    bool unscaledTime = false;  // step with real time (menus while the game is paused)

    // Uses a controller built in code (tests, tools) instead of the named file.
    void setController(std::shared_ptr<const AnimController> c);
    const AnimController* controllerData();

    // Parameters; unknown names and parameters of another kind are ignored, reads give 0/false.
    void setFloat(std::string_view name, float v);
    void setInt(std::string_view name, int v);
    void setBool(std::string_view name, bool v);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name);
    int getInt(std::string_view name);
    bool getBool(std::string_view name);
    bool hasParameter(std::string_view name);

    // Plays a state from its start (or from a normalised time), even when it is already playing.
    // An unknown state is ignored.
    void play(std::string_view state, float normalizedTime = 0);
    const std::string& currentStateName();
    bool isInState(std::string_view state) { return currentStateName() == state; }
    // Seconds into the current state and that time over the clip's length (2.25: a quarter into the
    // third loop). Not wrapped.
    float stateTime() const { return time_; }
    float normalizedTime() const;
    float clipLength() const;  // seconds of the current state's clip
    bool inTransition() const { return fadeFrom_ >= 0; }

    // Advances by dt seconds now, fires the events passed and writes the pose (the per-frame step does
    // this with the frame time). dt 0 only writes the pose.
    void step(float dt);
    // Looks the animated children and components up again (after the rig was rebuilt).
    void rebind();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    enum class TargetKind { Transform, Field };
    // How a field's value is written, from its declared type (settled when the clip is bound).
    enum class ValueKind { Float, Int, Bool, Text, Channels, Other };
    // One animated object (its transform) or one field of a component on it, with the slots it takes.
    struct Target {
        TargetKind kind = TargetKind::Transform;
        Ref<Object> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        ValueKind valueKind = ValueKind::Other;
        size_t channels = 0;   // colours 4, vectors 3 or 2
        bool laysOut = false;  // a field the UI layout reads (a rectangle's, a list's, a canvas's)
        bool scales = false;   // a transform with a scale slot
        uint32_t firstSlot = 0, slotCount = 0;  // into targetSlots_
    };
    // Everything the pose of one slot needs in the frame, kept together (two slots a cache line): what
    // the current state (0) and the state faded from (1) sampled, what is written, how it was bound.
    struct SlotPose {
        float value[2] = {0, 0};
        float out = 0;
        float rest = 0;      // the value the target had when bound
        float settleTo = 0;  // scales: the value the current state's clip ends at while it plays, else NaN
        int target = -1;     // -1: nothing found for this slot
        AnimProperty property = AnimProperty::Rotation;
        int8_t channel = -1;
        bool driven[2] = {false, false};  // sampled this frame; cleared once the output is worked out
        bool wasDriven = false;
        bool outDriven = false;
        bool continuous = true;  // blends during a crossfade
        bool text = false;       // a picture or text field: the texts are kept in TextPose
    };
    struct TextPose {
        const std::string* sampled[2] = {nullptr, nullptr};
        const std::string* out = nullptr;
        std::string rest;  // the text the target had when bound
    };

    bool ensureController();
    void resetToDefault();
    void enterState(int state, float normalizedTime, float fade);
    void advance(float dt);
    void collectEvents(const AnimState& s, float from, float to, bool inclusive);
    bool exitTimeReached(const AnimState& s, float exitTime) const;
    bool conditionsHold(const AnimCondition* conditions, size_t count) const;
    void takeTransitions();
    void sampleState(int state, float time, int buffer);
    void writePose();
    void writeTransform(const Target& t);
    void writeField(const Target& t);
    void findSettledScales();
    void settleObjects();  // no scale animation left playing on the objects
    float sampleTime(const AnimState& s, float time) const;
    int param(std::string_view name, AnimParamType type) const;
    void setParam(int index, float v);

    std::shared_ptr<const AnimController> ctrl_;
    std::vector<float> params_;
    int state_ = -1;
    float time_ = 0;
    float prevTime_ = 0;
    bool firstStep_ = true;      // the state's time 0 still counts for events and exit times
    bool firstChecked_ = false;  // the step just taken was the state's first
    int fadeFrom_ = -1;
    float fadeFromTime_ = 0;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    bool bound_ = false;
    bool resetOnEnable_ = false;
    // The transitions of checkedState_ (faded into or not) were tried and none fitted, and no parameter
    // has changed since: with no exit time to wait for, trying them again finds none either.
    bool transitionsChecked_ = false;
    bool checkedFading_ = false;
    int checkedState_ = -1;
    bool posedSomething_ = false;     // a slot was driven by the last pose
    bool transformTargets_ = false;   // a target is an object's transform
    mutable size_t paramHint_ = 0;    // game code sets the parameters in the same order every frame

    std::vector<Target> targets_;
    std::vector<int> targetSlots_;  // each target's slots, in slot order, one target after another
    std::vector<SlotPose> pose_;    // per slot of the controller
    std::vector<TextPose> texts_;   // per slot; used by text slots only
    std::vector<int> scaleSlots_;   // the slots of targets with a scale slot
    std::vector<const AnimEvent*> pending_;
};

}  // namespace eng
