/*
 * Turns the JSON form of an animation clip into curves and events, and answers what a curve's
 * value is at a given time. AnimClip::fromJson checks a clip and hands each entry of "curves" to
 * readCurve, which appends one or more finished curves, so later code meets single numbers or
 * texts rather than vectors or colours. Each check that fails throws a ContentError, whose place
 * in the file is built up by Where as the reading goes deeper. Sampling works on the parallel
 * lists of times and values that readCurve filled, and relies on the time order it enforced.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Fields.h"

namespace eng {

namespace {

using nlohmann::json;

// Reports problems at a place inside an animation file.
struct Where {
    // Held by reference and passed on to each Where made from this one, so the file name must
    // outlive them all.
    const std::string& file;
    std::string at;
    ContentError error(const std::string& problem) const { return ContentError(file, "", at, problem); }
    // Places grow from left to right: "curves", then [2], then "keys" gives "curves[2].keys". An
    // empty place takes the part without a leading dot.
    Where operator/(const std::string& part) const { return {file, at.empty() ? part : at + "." + part}; }
    Where operator[](size_t i) const { return {file, at + "[" + std::to_string(i) + "]"}; }
};

// parseColor wants a LoadContext; animation files have no references, only the messages matter.
class ColourContext : public LoadContext {
  public:
    // Keeps a reference to the caller's Where, so a context must not outlive it; keyParts makes
    // one just for a single parseColor call.
    explicit ColourContext(const Where& w) : w_(w) {}
    void deferObject(const std::string&, std::function<void(Object*)>) override {}
    Object* templateObject(const std::string&) override { return nullptr; }
    ContentError error(const std::string& problem) const override { return w_.error(problem); }

  private:
    const Where& w_;
};

// Accepts '#' and six or eight hex digits. The digit search starts at index 1 to skip the '#'. A
// string that fails here is treated by readCurve as a text key, not as a bad colour.
bool isHexColour(const json& v) {
    if (!v.is_string()) return false;
    auto s = v.get<std::string>();
    return (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
           s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// Colour and vector names share indices, so "g" and "y" both mean 1. The numbers match the
// component order that keyParts returns.
int channelIndex(const std::string& c, const Where& w) {
    if (c == "r" || c == "x") return 0;
    if (c == "g" || c == "y") return 1;
    if (c == "b" || c == "z") return 2;
    if (c == "a") return 3;
    throw w.error("expected a channel r, g, b, a, x, y or z");
}

struct PropertyName {
    const char* name;
    AnimProperty property;
};
// Properties that take one number per key. "position" and "scale" are absent because readCurve
// splits them into an x and a y curve.
constexpr PropertyName kProperties[] = {
    {"position.x", AnimProperty::PositionX}, {"position.y", AnimProperty::PositionY},
    {"position.z", AnimProperty::PositionZ}, {"rotation", AnimProperty::Rotation},
    {"scale.x", AnimProperty::ScaleX},       {"scale.y", AnimProperty::ScaleY},
    {"active", AnimProperty::Active},
};

// Bools become 1 or 0, so the keys of an "active" curve can be written as true and false.
float keyNumber(const json& v, const Where& w) {
    if (v.is_boolean()) return v.get<bool>() ? 1.f : 0.f;
    if (v.is_number()) return v.get<float>();
    throw w.error("expected a number or a bool as the key's value");
}

// The components of an array-valued or colour key: a colour has four, a vector two or three.
std::vector<float> keyParts(const json& v, const Where& w) {
    if (isHexColour(v)) {
        ColourContext ctx(w);
        Color c = parseColor(v, ctx);
        return {c.r, c.g, c.b, c.a};
    }
    // An empty array gives no parts; readCurve then takes the key for a single number, and this
    // same keyNumber refuses it there.
    std::vector<float> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(keyNumber(v[i], w));
    return out;
}

// Reads the keys and appends one curve, or one curve per component when the keys are colours or vectors.
void readCurve(const json& j, const Where& w, std::vector<AnimCurve>& out) {
    if (!j.is_object())
        throw w.error("expected a curve {\"path\", \"property\" or \"component\"/\"field\", \"keys\"}");
    static const char* kKeys[] = {"path",    "property", "component", "field",
                                  "channel", "step",     "relative",  "keys"};
    // An unknown key is an error, so a misspelt optional key such as "stpe" is reported instead of
    // being silently dropped.
    for (auto& [k, v] : j.items())
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&key = k](const char* n) { return key == n; }) ==
            std::end(kKeys))
            throw(w / k).error("unknown key in a curve");
    // Collects what all resulting curves have in common; a vector or colour curve copies it once
    // per component.
    AnimCurve c;
    if (j.contains("path")) {
        if (!j["path"].is_string()) throw(w / "path").error("expected a child path");
        c.path = j["path"].get<std::string>();
        // "." and an empty path both mean the animator's own object. Storing one form matters
        // because assignSlots in the controller compares paths as text.
        if (c.path == ".") c.path.clear();
    }
    if (j.contains("step")) {
        if (!j["step"].is_boolean()) throw(w / "step").error("expected a bool");
        c.step = j["step"].get<bool>();
    }
    if (j.contains("relative")) {
        if (!j["relative"].is_boolean()) throw(w / "relative").error("expected a bool");
        c.relative = j["relative"].get<bool>();
    }
    std::string propertyName;
    bool whole = false;  // "position" / "scale" with [x, y] keys
    if (j.contains("property")) {
        if (!j["property"].is_string()) throw(w / "property").error("expected a property name");
        propertyName = j["property"].get<std::string>();
        if (j.contains("component") || j.contains("field"))
            throw(w / "property").error("a curve drives either a property or a component field, not both");
        auto* p = std::find_if(std::begin(kProperties), std::end(kProperties),
                               [&](const PropertyName& n) { return propertyName == n.name; });
        if (p != std::end(kProperties)) {
            c.property = p->property;
        } else if (propertyName == "position" || propertyName == "scale") {
            // For a whole vector the X property merely marks which pair is meant; the loop at the
            // end sets the real property of each part.
            whole = true;
            c.property = propertyName == "position" ? AnimProperty::PositionX : AnimProperty::ScaleX;
        } else {
            throw(w / "property")
                .error(
                    "expected position.x, position.y, position.z, rotation, scale.x, scale.y, active, "
                    "position or scale");
        }
        // Held even when the file says "step": false, since blending between 0 and 1 would give
        // fractions for an on/off value.
        if (c.property == AnimProperty::Active) c.step = true;
    } else {
        if (!j.contains("component") || !j["component"].is_string())
            throw(w / "component").error("a field curve needs the component's kind");
        if (!j.contains("field") || !j["field"].is_string())
            throw(w / "field").error("a field curve needs the field's name");
        c.property = AnimProperty::Field;
        c.component = j["component"].get<std::string>();
        c.field = j["field"].get<std::string>();
        // Without "channel" the index stays -1, the whole value, unless the keys turn out to have
        // components and the loop below numbers them.
        if (j.contains("channel")) {
            if (!j["channel"].is_string()) throw(w / "channel").error("expected a channel name");
            c.channel = channelIndex(j["channel"].get<std::string>(), w / "channel");
        }
    }
    const Where kw = w / "keys";
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        throw kw.error("expected a list of [time, value] keys");
    const json& keys = j["keys"];
    size_t parts = 0;  // 0: one number or text per key
    bool text = false;
    // The first key fixes the shape of the curve and the others must match it. A number or bool
    // has p = 0, "idle" has p = 0 with t set, [1, 2] has p = 2 and "#ff0000" has p = 4, so a
    // colour may be mixed with four-number arrays.
    for (size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) throw kw[i].error("expected [time, value]");
        const json& v = k[1];
        size_t p = (v.is_array() || isHexColour(v)) ? keyParts(v, kw[i]).size() : 0;
        bool t = v.is_string() && !isHexColour(v);
        if (i == 0) {
            parts = p;
            text = t;
        } else if (p != parts || t != text) {
            throw kw[i].error("all keys of a curve need values of the same kind");
        }
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, sampling at 1
        // already gives the third key's value. The previous key's time is known to be a number, as
        // its own pass checked it.
        if (i > 0 && k[0].get<float>() < keys[i - 1][0].get<float>())
            throw kw[i].error("keys must be in time order");
    }
    // This also refuses single numbers and texts, which have parts = 0. A third component is
    // accepted, but the split below keeps just x and y.
    if (whole && (parts < 2 || parts > 3)) throw kw.error("position and scale keys are [x, y] values");
    if (parts > 0 && c.property != AnimProperty::Field && !whole)
        throw kw.error("this property takes one number per key");
    // A named channel already picks one component, so keys with several would leave it unclear
    // which one to use.
    if (parts > 0 && c.channel >= 0) throw kw.error("a curve on one channel takes one number per key");
    if (text && c.property != AnimProperty::Field)
        throw kw.error("only picture and text fields take text keys");
    // Times and values, or times and texts, grow together, so one index serves both lists. The key
    // list is not empty, so a text curve ends up with texts and isText() holds for it.
    if (parts == 0) {
        for (size_t i = 0; i < keys.size(); ++i) {
            c.times.push_back(keys[i][0].get<float>());
            if (text)
                c.texts.push_back(keys[i][1].get<std::string>());
            else
                c.values.push_back(keyNumber(keys[i][1], kw[i]));
        }
        // Texts cannot be blended, so the flag is set whatever the file said.
        if (text) c.step = true;
        out.push_back(std::move(c));
        return;
    }
    // One curve per component: colours become r, g, b, a; vectors x, y (, z).
    size_t used = whole ? std::min<size_t>(parts, 2) : parts;
    // Position keys [0, [1, 2]] and [1, [3, 4]] become a PositionX curve with values 1, 3 and a
    // PositionY curve with values 2, 4, both with times 0, 1. Field curves keep their property and
    // get channel p instead.
    for (size_t p = 0; p < used; ++p) {
        AnimCurve part = c;
        if (whole)
            part.property = c.property == AnimProperty::PositionX
                                ? (p == 0 ? AnimProperty::PositionX : AnimProperty::PositionY)
                                : (p == 0 ? AnimProperty::ScaleX : AnimProperty::ScaleY);
        else
            part.channel = static_cast<int>(p);
        // Indexing with p stays in range because the first pass made sure that every key has the
        // same number of parts.
        for (size_t i = 0; i < keys.size(); ++i) {
            part.times.push_back(keys[i][0].get<float>());
            part.values.push_back(keyParts(keys[i][1], kw[i])[p]);
        }
        out.push_back(std::move(part));
    }
}

// The integer test must come before the general number test, which integers pass too: 3 arrives as
// an int, 3.0 as a float. A null gives a default OpArg, the same as leaving "arg" out.
OpArg readArg(const json& v, const Where& w) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    throw w.error("expected a text, number or bool argument");
}

}  // namespace

// The key count comes from values, which is empty for a text curve, so sampling one gives 0.
float AnimCurve::sample(float t) const { return sampleKeys(times.data(), values.data(), values.size(), step, t); }

// Finds the last key at or before t; a time before the first key gives the first text. The result
// refers into the curve, or to a shared empty string for a numeric curve, so it must not be kept
// longer than the curve.
const std::string& AnimCurve::sampleText(float t) const {
    static const std::string kNone;
    if (texts.empty()) return kNone;
    size_t i = 0;
    while (i + 1 < times.size() && times[i + 1] <= t) ++i;
    return texts[i];
}

AnimClip AnimClip::fromJson(const json& j, const std::string& file, const std::string& where) {
    const Where w{file, where};
    if (!j.is_object()) throw w.error("expected a clip {\"curves\": [...], \"events\": [...]}");
    for (auto& [k, v] : j.items())
        if (k != "name" && k != "length" && k != "loop" && k != "curves" && k != "events")
            throw(w / k).error("unknown key in a clip");
    AnimClip clip;
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw(w / "name").error("expected a text");
        clip.name = j["name"].get<std::string>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw(w / "loop").error("expected a bool");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) throw(w / "curves").error("expected a list of curves");
        // One entry may append several curves, so positions in clip.curves need not match
        // positions in the file.
        for (size_t i = 0; i < j["curves"].size(); ++i)
            readCurve(j["curves"][i], (w / "curves")[i], clip.curves);
    }
    if (j.contains("events")) {
        const Where ew = w / "events";
        if (!j["events"].is_array()) throw ew.error("expected a list of events");
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const json& e = j["events"][i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
                !e["name"].is_string())
                throw ew[i].error("expected {\"time\": seconds, \"name\": \"Operation\"[, \"arg\": value]}");
            for (auto& [k, v] : e.items())
                if (k != "time" && k != "name" && k != "arg")
                    throw(ew[i] / k).error("unknown key in an event");
            AnimEvent ev;
            ev.time = e["time"].get<float>();
            if (ev.time < 0) throw(ew[i] / "time").error("event times cannot be negative");
            ev.operation = e["name"].get<std::string>();
            if (e.contains("arg")) ev.arg = readArg(e["arg"], ew[i] / "arg");
            clip.events.push_back(std::move(ev));
        }
        // The stable sort keeps events with equal times in the order the file lists them.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // back() is valid because readCurve refuses an empty key list, and it is the latest time
    // because keys are in order.
    float end = 0;
    for (auto& c : clip.curves) end = std::max(end, c.times.back());
    for (auto& e : clip.events) end = std::max(end, e.time);
    // A given length is taken as it is, even if keys or events lie beyond it; otherwise the clip
    // ends at its last key or event.
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0)
            throw(w / "length").error("expected seconds");
        clip.length = j["length"].get<float>();
    } else {
        clip.length = end;
    }
    // Keeps the length above zero, for example for a pose with a single key at time 0 or a clip
    // with no curves at all.
    clip.length = std::max(clip.length, 1.f / 60);
    return clip;
}

}  // namespace eng
