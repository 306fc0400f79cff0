#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"

namespace eng {

// What a curve drives on the object it names.
enum class AnimProperty : uint8_t { PositionX, PositionY, PositionZ, Rotation, ScaleX, ScaleY, Active, Field };

// The value of n keys (times in order) at time t: linear between keys, or each key held until the next
// with `step`; the first and last values hold before and after.
inline float sampleKeys(const float* times, const float* values, size_t n, bool step, float t) {
    if (n == 0) return 0;
    if (t <= times[0]) return values[0];
    if (t >= times[n - 1]) return values[n - 1];
    size_t i = 1;
    while (i < n && times[i] <= t) ++i;  // first key after t
    float t0 = times[i - 1], t1 = times[i];
    if (step || t1 <= t0) return values[i - 1];
    return values[i - 1] + (values[i] - values[i - 1]) * ((t - t0) / (t1 - t0));
}

// One animated value over time: keys with linear interpolation (or held values with `step`), either
// numbers or texts (picture and text fields, always held).
struct AnimCurve {
    std::string path;  // child path from the animator's object ("Body/ArmL"); empty for the object itself
    AnimProperty property = AnimProperty::Rotation;
    std::string component;  // Field curves: the component kind on that object
    std::string field;      // Field curves: the declared field
    int channel = -1;       // r, g, b, a (colours) or x, y, z (vectors) = 0..3; -1 for the whole value
    bool step = false;      // hold each key's value until the next key
    bool relative = false;  // values add to the value the target had when the animator bound it
    std::vector<float> times;
    std::vector<float> values;       // numeric keys
    std::vector<std::string> texts;  // text keys (pictures, texts); empty for numeric curves

    bool isText() const { return !texts.empty(); }
    float sample(float t) const;
    const std::string& sampleText(float t) const;
};

// At `time` in the clip the animator sends `operation` (with `arg`) to its own object.
struct AnimEvent {
    float time = 0;
    std::string operation;
    OpArg arg;
};

struct AnimClip {
    std::string name;
    float length = 0;  // seconds; at least one 60th of a second
    bool loop = true;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // by time

    // Reads a clip; problems are ContentErrors naming `file` and `where` (the clip's place in the file).
    static AnimClip fromJson(const nlohmann::json& j, const std::string& file, const std::string& where);
};

}  // namespace eng
