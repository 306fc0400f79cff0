#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/core/Scene.h"

namespace eng {

enum class AnimParamType { Float, Int, Bool, Trigger };

// A parameter name as two words and its length: game code sets a fighter's parameters by name every
// frame, and names up to 16 bytes compare as these three numbers, without a call.
struct AnimParamKey {
    uint64_t head = 0, tail = 0;
    size_t size = 0;
    static AnimParamKey of(std::string_view name) {
        AnimParamKey k;
        k.size = name.size();
        if (k.size >= 8) {
            std::memcpy(&k.head, name.data(), 8);
            std::memcpy(&k.tail, name.data() + k.size - 8, 8);
        } else {
            for (size_t i = 0; i < k.size; ++i) k.head |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
        }
        return k;
    }
    // Whether the names are the same; longer names need their bytes compared as well.
    bool settles() const { return size <= 16; }
    friend bool operator==(const AnimParamKey&, const AnimParamKey&) = default;
};

struct AnimParam {
    std::string name;
    AnimParamKey key;  // of name
    AnimParamType type = AnimParamType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimConditionOp { Greater, Less, Equals, NotEqual, True, False, Trigger };

struct AnimCondition {
    int param = 0;
    AnimConditionOp op = AnimConditionOp::True;
    float value = 0;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0;                // seconds of crossfade
    float offset = 0;                  // normalised time the target starts at
    bool canTransitionToSelf = false;  // "any" transitions only
};

// A curve of a state's clip the way the animator samples it each frame: numeric keys side by side with
// the other curves' of the state, so a pose reads one block of memory.
struct AnimStateCurve {
    int slot = 0;
    uint32_t first = 0, count = 0;  // into the state's keyTimes / keyValues
    bool step = false;
    bool relative = false;
    bool constant = false;  // every key holds the same finite value (not -0): it is that value at any time
    const AnimCurve* text = nullptr;  // text curves keep their own keys
};

// A scale curve of a state that plays once: its first and last values tell where the object settles.
struct AnimSettle {
    int slot = 0;
    float first = 0, last = 0;
    bool relative = false;
};

// A transition as a state tries it: "any" ones first, then the state's own, in file order.
struct AnimCandidate {
    int transition = 0;
    int to = 0;
    bool fromAny = false;
    bool canTransitionToSelf = false;
    bool hasExitTime = false;
    float exitTime = 1;
    uint32_t firstCondition = 0, conditionCount = 0;  // into the controller's conditionPool
};

struct AnimState {
    // What a step reads, worked out once from the fields further down when the controller is read.
    float speed = 1;
    float length = 0;  // the clip's
    bool loop = true;
    bool hasEvents = false;
    bool timed = false;  // a transition from here waits for an exit time
    std::vector<AnimStateCurve> curves;  // in the clip's order
    std::vector<float> keyTimes, keyValues;
    std::vector<AnimCandidate> candidates;
    std::vector<AnimSettle> settles;  // states that play once

    std::string name;
    std::shared_ptr<const AnimClip> clip;
    std::vector<int> curveSlots;  // slot of each curve of the clip
};

// One value the controller's clips drive on the rig: a property of a child, or a field (channel) of a
// component on it. All clips of a controller share these, so switching states knows what to restore.
struct AnimSlot {
    std::string path;
    AnimProperty property = AnimProperty::Rotation;
    std::string component, field;
    int channel = -1;
    bool text = false;
    bool relative = false;
};

// A state machine read from assets/anim/<name>.json (format in assets/anim/README.md). Immutable and
// shared by every animator that uses it.
class AnimController {
  public:
    std::string name;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<AnimSlot> slots;
    std::vector<int> anyTransitions;                 // indices into transitions, in file order
    std::vector<std::vector<int>> stateTransitions;  // per state
    std::vector<AnimCondition> conditionPool;        // every transition's conditions, one after another
    int defaultState = 0;

    int stateIndex(std::string_view n) const;
    int paramIndex(std::string_view n) const;

    // Reads a controller. `clipFile(name)` supplies clips named by file (nullptr when there is none).
    using ClipSource = std::function<const nlohmann::json*(const std::string& name)>;
    static std::shared_ptr<const AnimController> fromJson(const nlohmann::json& doc, const std::string& file,
                                                          const ClipSource& clipFile = {});
};

// The scene's loaded controllers, read once per name from assets/anim.
class AnimLibrary : public SceneSystem {
  public:
    explicit AnimLibrary(Scene&) {}
    std::shared_ptr<const AnimController> controller(const std::string& name);
    void add(const std::string& name, std::shared_ptr<const AnimController> c) {
        controllers_[name] = std::move(c);
    }

  private:
    std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> controllers_;
};

}  // namespace eng
