/*
 * Gathers the running game's state into one JSON document and writes it to a file. dumpState reads
 * the engine's clock, walks the current scene from the root's children down, then adds the
 * engine's registered sections, the store and the log. The objects form one flat list in which a
 * parent comes before its children, and the path of each shows its place in the tree.
 */
#include "platform/core/StateDump.h"

#include <fstream>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

using nlohmann::json;

class PathNames : public DumpContext {
  public:
    // References to objects are written as paths; a null one becomes an empty text.
    std::string pathOf(const Object* o) const override { return o ? o->path() : std::string(); }
};

json dumpComponents(const Object& o, const PathNames& paths) {
    json out = json::object();
    std::map<std::string, int> seen;
    for (auto& c : o.components()) {
        const ComponentType& type = c->type();
        // The first component of a type gets the bare name and later ones a number: X, X[1], X[2].
        // Under one shared key they would overwrite each other.
        int n = seen[type.name]++;
        std::string key = n == 0 ? type.name : type.name + "[" + std::to_string(n) + "]";
        json fields = json::object();
        fields["enabled"] = c->enabled();
        for (auto& f : type.fields) fields[f.name] = f.dump(*c, paths);
        out[key] = std::move(fields);
    }
    return out;
}

void dumpObject(const Object& o, const PathNames& paths, json& list) {
    Vec3 p = o.position();
    Vec3 s = o.localScale();
    list.push_back({{"path", o.path()},
                    {"name", o.name()},
                    {"tag", o.tag()},
                    {"layer", o.layer()},
                    {"active", o.activeSelf()},
                    {"active_in_scene", o.activeInScene()},
                    {"position", {dumpNumber(p.x), dumpNumber(p.y), dumpNumber(p.z)}},
                    {"scale", {dumpNumber(s.x), dumpNumber(s.y), dumpNumber(s.z)}},
                    {"rotation", dumpNumber(o.rotation())},
                    {"components", dumpComponents(o, paths)}});
    for (auto& ch : o.children()) dumpObject(*ch, paths, list);
}

json dumpStore(Engine& engine) {
    json out = json::object();
    if (!engine.hasStore()) return out;
    // A value that is neither int nor float has to be a std::string: std::get throws for other
    // kinds, so a new kind needs a branch of its own.
    for (auto& [key, value] : engine.store().all()) {
        if (auto* i = std::get_if<int32_t>(&value))
            out[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            out[key] = {{"type", "float"}, {"value", dumpNumber(*f)}};
        else
            out[key] = {{"type", "text"}, {"value", std::get<std::string>(value)}};
    }
    return out;
}

}  // namespace

json dumpState(Engine& engine) {
    const Time& t = engine.time();
    json d;
    // Without a scene the keys are still written, with "", -1 and an empty object list.
    Scene* scene = engine.scene();
    d["scene"] = scene ? scene->name() : "";
    d["scene_index"] = scene ? scene->buildIndex() : -1;
    d["frame"] = t.frame;
    d["time"] = dumpNumber(static_cast<float>(t.time));
    d["unscaled_time"] = dumpNumber(static_cast<float>(t.unscaledTime));
    d["time_scale"] = dumpNumber(t.timeScale);
    json objects = json::array();
    if (scene) {
        PathNames paths;
        for (auto& ch : scene->root().children()) dumpObject(*ch, paths, objects);
    }
    d["objects"] = std::move(objects);
    // A section named "store" or "log" is overwritten below, and one named like a key above
    // replaces it.
    for (auto& [name, section] : engine.dumpSections) d[name] = section();
    if (!d.contains("profile")) d["profile"] = json::object();
    d["store"] = dumpStore(engine);
    d["log"] = log().lines();
    return d;
}

bool writeDump(Engine& engine, const std::filesystem::path& file) {
    std::ofstream out(file);
    if (!out) return false;
    // Names, texts and log lines can hold any bytes (a damaged store, a script's text): they are
    // written with U+FFFD in place of what is not UTF-8 rather than stopping the dump.
    out << dumpState(engine).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Pushes buffered text out, so that a failed write shows in the stream state returned next.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace eng
