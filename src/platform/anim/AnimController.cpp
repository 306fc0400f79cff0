/*
 * Loads animation controllers from JSON and lays them out for playback. AnimController::fromJson
 * reads parameters, then states with their clips, then transitions, an order that matters because
 * transitions name the other two and are stored with their indices. Once the names are resolved,
 * it gives the animated targets slot numbers and packs keys, conditions and candidate transitions
 * into flat lists per state or controller. AnimLibrary::controller finds the file for a name,
 * supplies shared clip files, and keeps the finished controller so later requests return the same
 * one. A problem in the data throws a ContentError that names the place.
 */
#include "platform/anim/AnimController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace eng {

namespace {

using nlohmann::json;

// Holds the file name by reference for error messages, so it must not outlive the string passed to
// fromJson.
struct Reader {
    const std::string& file;
    ContentError error(const std::string& at, const std::string& problem) const {
        return ContentError(file, "", at, problem);
    }
    // Throws at the first key that is not listed. The place is the key alone at the top level and
    // "states[0].key" further down. Callers make sure that j is an object before they call.
    void onlyKeys(const json& j, const std::string& at, std::initializer_list<const char*> keys) const {
        for (auto& [k, v] : j.items())
            if (std::none_of(keys.begin(), keys.end(), [&key = k](const char* n) { return key == n; }))
                throw error(at.empty() ? k : at + "." + k, "unknown key");
    }
    // The fallback is for a missing key alone; a present key of the wrong type, null included, is
    // an error. number() follows the same rule.
    bool flag(const json& j, const char* key, bool fallback, const std::string& at) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_boolean()) throw error(at + "." + key, "expected a bool");
        return j[key].get<bool>();
    }
    float number(const json& j, const char* key, float fallback, const std::string& at) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) throw error(at + "." + key, "expected a number");
        return j[key].get<float>();
    }
};

AnimParamType paramType(const std::string& t, const Reader& r, const std::string& at) {
    if (t == "float") return AnimParamType::Float;
    if (t == "int") return AnimParamType::Int;
    if (t == "bool") return AnimParamType::Bool;
    if (t == "trigger") return AnimParamType::Trigger;
    throw r.error(at, "expected float, int, bool or trigger");
}

// Ties each operator to the parameter types it can test. Floats get no "equals", while "true" and
// "false" fit both bools and triggers because the test is simply "not numeric". A mismatch stops
// the load here, so stored conditions always have an operator that fits.
AnimConditionOp conditionOp(const std::string& op, AnimParamType type, const Reader& r,
                            const std::string& at) {
    bool numeric = type == AnimParamType::Float || type == AnimParamType::Int;
    if (op == "greater" && numeric) return AnimConditionOp::Greater;
    if (op == "less" && numeric) return AnimConditionOp::Less;
    if (op == "equals" && type == AnimParamType::Int) return AnimConditionOp::Equals;
    if (op == "notEqual" && type == AnimParamType::Int) return AnimConditionOp::NotEqual;
    if (op == "true" && !numeric) return AnimConditionOp::True;
    if (op == "false" && !numeric) return AnimConditionOp::False;
    if (op == "trigger" && type == AnimParamType::Trigger) return AnimConditionOp::Trigger;
    throw r.error(at, "\"" + op +
                          "\" does not fit this parameter (floats: greater/less; ints: greater/less/equals/"
                          "notEqual; bools: true/false; triggers: trigger)");
}

// Must run before readTransitions, which turns parameter names into indices of c.params.
void readParams(const json& doc, AnimController& c, const Reader& r) {
    if (!doc.contains("parameters")) return;
    const json& list = doc["parameters"];
    if (!list.is_array())
        throw r.error("parameters", "expected a list of {\"name\", \"type\"[, \"default\"]}");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "parameters[" + std::to_string(i) + "]";
        const json& p = list[i];
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
            !p["type"].is_string())
            throw r.error(at, "expected {\"name\", \"type\"[, \"default\"]}");
        r.onlyKeys(p, at, {"name", "type", "default"});
        AnimParam param;
        param.name = p["name"].get<std::string>();
        param.type = paramType(p["type"].get<std::string>(), r, at + ".type");
        // Lookup by name returns the first match, so a second parameter of the same name could not
        // be reached.
        if (c.paramIndex(param.name) >= 0)
            throw r.error(at, "a second parameter named \"" + param.name + "\"");
        if (p.contains("default")) {
            const json& d = p["default"];
            // All types keep their default as a float; a bool becomes 1 or 0.
            if (d.is_boolean())
                param.defaultValue = d.get<bool>() ? 1.f : 0.f;
            else if (d.is_number())
                param.defaultValue = d.get<float>();
            else
                throw r.error(at + ".default", "expected a number or a bool");
            // Drops the fraction of an int's default towards zero, so 2.7 is stored as 2 and -2.7
            // as -2.
            if (param.type == AnimParamType::Int)
                param.defaultValue = static_cast<float>(static_cast<int>(param.defaultValue));
        }
        // Derived from the name, so it has to be set before the parameter is moved into the list.
        param.key = AnimParamKey::of(param.name);
        c.params.push_back(std::move(param));
    }
}

// A clip is either written in place or named. An inline clip belongs to its state alone, while a
// named clip is parsed once and shared by the states of this document that use it.
std::shared_ptr<const AnimClip> readClip(const json& ref, const json& doc, const Reader& r,
                                         const std::string& at,
                                         std::map<std::string, std::shared_ptr<const AnimClip>>& named,
                                         const AnimController::ClipSource& clipFile) {
    if (ref.is_object()) return std::make_shared<AnimClip>(AnimClip::fromJson(ref, r.file, at));
    if (!ref.is_string()) throw r.error(at, "expected a clip (inline) or the name of one");
    auto name = ref.get<std::string>();
    if (auto it = named.find(name); it != named.end()) return it->second;
    // The document's own "clips" win over a clip file of the same name. clipFile may be an empty
    // function or return null; both end in the "no clip named" error.
    std::shared_ptr<AnimClip> clip;
    if (doc.contains("clips") && doc["clips"].contains(name)) {
        clip = std::make_shared<AnimClip>(AnimClip::fromJson(doc["clips"][name], r.file, "clips." + name));
    } else if (const json* j = clipFile ? clipFile(name) : nullptr) {
        clip = std::make_shared<AnimClip>(AnimClip::fromJson(*j, "anim/clips/" + name + ".json", ""));
    } else {
        throw r.error(at, "no clip named \"" + name + "\" in \"clips\" or in anim/clips");
    }
    // A name written inside the clip is kept; otherwise it takes the one it was looked up by. This
    // happens while the pointer still allows changes, as the cache and the states hold it as
    // const.
    if (clip->name.empty()) clip->name = name;
    named[name] = clip;
    return clip;
}

// Entries of "clips" are parsed when a state first refers to them, so an entry that no state uses
// is not checked.
void readStates(const json& doc, AnimController& c, const Reader& r,
                const AnimController::ClipSource& clipFile) {
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
        throw r.error("states", "expected a list of states");
    if (doc.contains("clips") && !doc["clips"].is_object())
        throw r.error("clips", "expected clips by name {\"name\": {...}}");
    std::map<std::string, std::shared_ptr<const AnimClip>> named;
    const json& list = doc["states"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "states[" + std::to_string(i) + "]";
        const json& s = list[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            throw r.error(at, "expected {\"name\", \"clip\"[, \"speed\", \"loop\"]}");
        r.onlyKeys(s, at, {"name", "clip", "speed", "loop"});
        AnimState state;
        state.name = s["name"].get<std::string>();
        // Transitions and the default state find states by name, which requires the names to be
        // unique.
        if (c.stateIndex(state.name) >= 0) throw r.error(at, "a second state named \"" + state.name + "\"");
        // A state without a clip gets one read from an empty object: no curves, no events,
        // looping, and the minimum length of one 60th of a second. So state.clip is never null,
        // which assignSlots and prepareStates depend on.
        if (s.contains("clip"))
            state.clip = readClip(s["clip"], doc, r, at + ".clip", named, clipFile);
        else
            state.clip = std::make_shared<AnimClip>(AnimClip::fromJson(json::object(), r.file, at));
        state.speed = r.number(s, "speed", 1, at);
        // Zero is allowed; only values below it are refused.
        if (state.speed < 0) throw r.error(at + ".speed", "a state's speed cannot be negative");
        // The clip's own loop flag is the fallback, so the clip has to be set before this line.
        state.loop = r.flag(s, "loop", state.clip->loop, at);
        c.states.push_back(std::move(state));
    }
}

// Gives the state index of each source, with -1 for "any", which may also stand inside a list.
// Because "any" is tested first, a state with that name cannot be chosen as a source on its own.
std::vector<int> transitionSources(const json& from, const AnimController& c, const Reader& r,
                                   const std::string& at) {
    auto one = [&](const json& n) {
        if (!n.is_string()) throw r.error(at, "expected a state name, a list of them or \"any\"");
        auto name = n.get<std::string>();
        if (name == "any") return -1;
        int s = c.stateIndex(name);
        if (s < 0) throw r.error(at, "no state named \"" + name + "\"");
        return s;
    };
    std::vector<int> out;
    if (from.is_array()) {
        for (auto& n : from) out.push_back(one(n));
    } else {
        out.push_back(one(from));
    }
    return out;
}

void readTransitions(const json& doc, AnimController& c, const Reader& r) {
    // Comes before the early return because prepareStates indexes this list for every state, even
    // when the document has no transitions.
    c.stateTransitions.assign(c.states.size(), {});
    if (!doc.contains("transitions")) return;
    const json& list = doc["transitions"];
    if (!list.is_array()) throw r.error("transitions", "expected a list of transitions");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "transitions[" + std::to_string(i) + "]";
        const json& t = list[i];
        if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t["to"].is_string())
            throw r.error(at, "expected {\"from\", \"to\", \"conditions\", ...}");
        r.onlyKeys(t, at,
                   {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                    "canTransitionToSelf"});
        AnimTransition tr;
        tr.to = c.stateIndex(t["to"].get<std::string>());
        if (tr.to < 0) throw r.error(at + ".to", "no state named \"" + t["to"].get<std::string>() + "\"");
        tr.hasExitTime = r.flag(t, "hasExitTime", false, at);
        // An exit time on its own does not make the transition timed; "hasExitTime" must be set as
        // well.
        tr.exitTime = r.number(t, "exitTime", 1, at);
        // A negative duration is raised to 0 instead of being refused.
        tr.duration = std::max(0.f, r.number(t, "duration", 0, at));
        tr.offset = r.number(t, "offset", 0, at);
        tr.canTransitionToSelf = r.flag(t, "canTransitionToSelf", false, at);
        if (t.contains("conditions")) {
            const json& conds = t["conditions"];
            if (!conds.is_array()) throw r.error(at + ".conditions", "expected a list of conditions");
            for (size_t k = 0; k < conds.size(); ++k) {
                std::string cat = at + ".conditions[" + std::to_string(k) + "]";
                const json& cj = conds[k];
                if (!cj.is_object() || !cj.contains("param") || !cj["param"].is_string() ||
                    !cj.contains("op") || !cj["op"].is_string())
                    throw r.error(cat, "expected {\"param\", \"op\"[, \"value\"]}");
                r.onlyKeys(cj, cat, {"param", "op", "value"});
                AnimCondition cond;
                // Stored as an index, so the order of c.params must not change after this point.
                cond.param = c.paramIndex(cj["param"].get<std::string>());
                if (cond.param < 0)
                    throw r.error(cat + ".param",
                                  "no parameter named \"" + cj["param"].get<std::string>() + "\"");
                cond.op = conditionOp(cj["op"].get<std::string>(), c.params[cond.param].type, r, cat + ".op");
                // Read for any operator; a condition without "value" gets 0.
                cond.value = r.number(cj, "value", 0, cat);
                tr.conditions.push_back(cond);
            }
        }
        // With neither a condition nor an exit time there would be nothing for the transition to
        // wait for.
        if (tr.conditions.empty() && !tr.hasExitTime)
            throw r.error(at, "a transition needs conditions or an exit time");
        // Each source gets its own copy of the transition. If three are already stored, "from":
        // ["idle", "run"] adds numbers 3 and 4, equal except for their source, and files each
        // under its own state. The index is taken before push_back, so it is that of the new copy.
        for (int from : transitionSources(t["from"], c, r, at + ".from")) {
            tr.from = from;
            int index = static_cast<int>(c.transitions.size());
            c.transitions.push_back(tr);
            if (from < 0)
                c.anyTransitions.push_back(index);
            else
                c.stateTransitions[from].push_back(index);
        }
    }
}

// Gives every curve of every state its slot; equal targets share one.
void assignSlots(AnimController& c) {
    // Slots are numbered across the whole controller. If "idle" turns Body and "run" turns Body
    // and moves Head along x, both states use slot 0 for Body and "run" adds slot 1. A numeric and
    // a text curve on the same field get separate slots, because the text flag is part of the
    // comparison.
    for (auto& state : c.states) {
        state.curveSlots.clear();
        for (auto& curve : state.clip->curves) {
            auto same = [&](const AnimSlot& s) {
                return s.path == curve.path && s.property == curve.property &&
                       s.component == curve.component && s.field == curve.field &&
                       s.channel == curve.channel && s.text == curve.isText();
            };
            auto it = std::find_if(c.slots.begin(), c.slots.end(), same);
            if (it == c.slots.end()) {
                // The values follow the order in which AnimSlot declares its fields, so a change
                // there must be repeated here.
                c.slots.push_back({curve.path, curve.property, curve.component, curve.field, curve.channel,
                                   curve.isText(), curve.relative});
                // push_back may move the list and invalidate the iterator, so it is taken again
                // from the end.
                it = c.slots.end() - 1;
            }
            // Entry i belongs to curve i of the clip; prepareStates relies on this match.
            state.curveSlots.push_back(static_cast<int>(it - c.slots.begin()));
        }
    }
}

// Keys that all hold one finite value sample to exactly that value at any time; a -0 does not (between
// keys it comes out +0).
bool holdsOneValue(const std::vector<float>& values) {
    // Infinite values are ruled out because blending between two equal infinities subtracts them
    // and gives NaN.
    if (values.empty() || !std::isfinite(values[0]) || (values[0] == 0 && std::signbit(values[0]))) return false;
    // Compares bits rather than values, since +0 and -0 are equal under == but would not sample
    // alike.
    return std::all_of(values.begin(), values.end(),
                       [&](float v) { return std::memcmp(&v, &values[0], sizeof v) == 0; });
}

// Packs what the animator reads each frame: a state's keys in one block, its settling scales, the
// transitions it tries with their conditions side by side.
void prepareStates(AnimController& c) {
    // Where each transition's conditions start in the shared pool. Transitions with 2, 0 and 1
    // conditions start at 0, 2 and 2, and the pool holds 3.
    std::vector<uint32_t> firstCondition;
    for (const AnimTransition& t : c.transitions) {
        firstCondition.push_back(static_cast<uint32_t>(c.conditionPool.size()));
        c.conditionPool.insert(c.conditionPool.end(), t.conditions.begin(), t.conditions.end());
    }
    // Copies the fields needed to try a transition and keeps its index for the rest. The copies
    // are not updated if c.transitions changes later, so this has to run after readTransitions.
    auto candidate = [&](int index) {
        const AnimTransition& t = c.transitions[index];
        AnimCandidate k;
        k.transition = index;
        k.to = t.to;
        k.fromAny = t.from < 0;
        k.canTransitionToSelf = t.canTransitionToSelf;
        k.hasExitTime = t.hasExitTime;
        k.exitTime = t.exitTime;
        k.firstCondition = firstCondition[index];
        k.conditionCount = static_cast<uint32_t>(t.conditions.size());
        return k;
    };
    // Needs the slots from assignSlots and the lists from readTransitions. Each state's packed
    // lists are cleared before they are filled.
    for (size_t si = 0; si < c.states.size(); ++si) {
        AnimState& state = c.states[si];
        const AnimClip& clip = *state.clip;
        state.length = clip.length;
        state.hasEvents = !clip.events.empty();
        state.timed = false;
        state.curves.clear();
        state.keyTimes.clear();
        state.keyValues.clear();
        state.settles.clear();
        state.candidates.clear();
        for (size_t i = 0; i < clip.curves.size(); ++i) {
            const AnimCurve& curve = clip.curves[i];
            AnimStateCurve k;
            k.slot = state.curveSlots[i];
            k.step = curve.step;
            k.relative = curve.relative;
            if (curve.isText()) {
                // Text keys are not packed; this points into the clip, which the state's shared
                // pointer keeps alive.
                k.text = &curve;
            } else {
                // The start is noted before the keys are appended: a curve of 3 keys followed by
                // one of 2 gives first 0, count 3 and then first 3, count 2. Times and values are
                // appended in equal numbers, so one offset serves both blocks.
                k.first = static_cast<uint32_t>(state.keyTimes.size());
                k.count = static_cast<uint32_t>(curve.values.size());
                state.keyTimes.insert(state.keyTimes.end(), curve.times.begin(), curve.times.begin() + k.count);
                state.keyValues.insert(state.keyValues.end(), curve.values.begin(), curve.values.end());
                k.constant = holdsOneValue(curve.values);
            }
            state.curves.push_back(k);
            // For scale curves the first and last key values are also kept beside the slot,
            // together with the flag that says whether they are relative.
            bool scale = curve.property == AnimProperty::ScaleX || curve.property == AnimProperty::ScaleY;
            if (scale && !curve.values.empty())
                state.settles.push_back({k.slot, curve.values.front(), curve.values.back(), curve.relative});
        }
        // Transitions from "any" come first in each state's list, then the state's own, both in
        // the order they were read.
        for (int i : c.anyTransitions) state.candidates.push_back(candidate(i));
        for (int i : c.stateTransitions[si]) state.candidates.push_back(candidate(i));
        // True as soon as one candidate has an exit time, so a state without such candidates can
        // be told apart by a single flag.
        for (const AnimCandidate& k : state.candidates) state.timed = state.timed || k.hasExitTime;
    }
}

}  // namespace

// Returns -1 for an unknown name, which the loaders use both to reject bad references and to
// detect duplicates.
int AnimController::stateIndex(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimController::paramIndex(std::string_view n) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimController> AnimController::fromJson(const json& doc, const std::string& file,
                                                               const ClipSource& clipFile) {
    Reader r{file};
    if (!doc.is_object())
        throw r.error("", "expected a controller {\"parameters\", \"states\", \"transitions\"}");
    r.onlyKeys(doc, "", {"parameters", "defaultState", "states", "transitions", "clips"});
    auto c = std::make_shared<AnimController>();
    readParams(doc, *c, r);
    readStates(doc, *c, r, clipFile);
    // Has to follow readStates, as the name is resolved against the states already read. Without
    // the key the member keeps its initial value.
    if (doc.contains("defaultState")) {
        if (!doc["defaultState"].is_string()) throw r.error("defaultState", "expected a state name");
        c->defaultState = c->stateIndex(doc["defaultState"].get<std::string>());
        if (c->defaultState < 0) throw r.error("defaultState", "no state of that name");
    }
    // The order is fixed: transitions need states and parameters, and prepareStates needs both the
    // transitions and the slots that assignSlots hands out.
    readTransitions(doc, *c, r);
    assignSlots(*c);
    prepareStates(*c);
    return c;
}

// A controller enters the cache only after it has loaded completely, so a name that failed is
// tried again on the next call.
std::shared_ptr<const AnimController> AnimLibrary::controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    // The name becomes part of a file path, so it must be a plain file name: empty names,
    // separators and ".." are refused, and the lookup stays directly in the anim folder.
    bool valid = !name.empty() && name.find("..") == std::string::npos &&
                 name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
    if (!valid) throw ContentError("anim/" + name, "", "controller", "not a controller name");
    auto dir = engine().assetsDir() / "anim";
    auto file = dir / (name + ".json");
    if (!std::filesystem::exists(file))
        throw ContentError(file.string(), "", "controller", "no animation controller named \"" + name + "\"");
    const json& doc = SceneLoader::readJson(file);
    // Looks for a named clip in anim/clips and returns null if there is no such file, which
    // readClip turns into an error naming the state that asked for it.
    auto c = AnimController::fromJson(doc, file.string(), [dir](const std::string& clip) -> const json* {
        auto f = dir / "clips" / (clip + ".json");
        return std::filesystem::exists(f) ? &SceneLoader::readJson(f) : nullptr;
    });
    // fromJson returns a pointer to const, but it created the object as non-const, so the cast is
    // valid. The name is set before the controller is cached or handed out.
    std::const_pointer_cast<AnimController>(c)->name = name;
    controllers_[name] = c;
    return c;
}

}  // namespace eng
