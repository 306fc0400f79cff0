/*
 * Turns parsed JSON documents into object trees, for whole scenes and for templates. loadSceneJson
 * and loadTemplateDocument each create a FileLoad, let buildObject recurse through components and
 * children, then resolve the object references that had to wait for the finished tree, and last
 * check the pictures used. A "template" key leads back through the loader to loadTemplate, which
 * loads another file with a FileLoad of its own. Documents come from a process-wide cache filled
 * by readJson, which first takes the result of a prefetch if one was started. The scene is marked
 * as loading while objects are built.
 */
#include "platform/core/SceneLoader.h"

#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "platform/core/ComponentType.h"
#include "platform/core/Fields.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/render/ArtCatalog.h"

namespace eng {

namespace {

using nlohmann::json;

// State of loading one document: where reading currently stands, which references still wait for
// their target, and which pictures were named. A nested template gets its own instance, so its
// errors name the template's file and the outer position stays untouched.
class FileLoad : public LoadContext {
  public:
    FileLoad(SceneLoader& loader, Scene& scene, std::string file, Object* base)
        : loader_(loader), scene_(scene), file_(std::move(file)), base_(base) {}
    void setBase(Object* base) { base_ = base; }

    // A target may come later in the document than the field that refers to it, so only the path
    // is kept here. The current position is stored too, so that a failure in resolve names the
    // referring field and not the last one read.
    void deferObject(const std::string& path, std::function<void(Object*)> assign) override {
        pending_.push_back({path, std::move(assign), objectPath, field});
    }
    Object* templateObject(const std::string& name) override {
        if (!validName(name)) return nullptr;
        return loader_.loadTemplate(scene_, name);
    }
    ContentError error(const std::string& problem) const override {
        return ContentError(file_, objectPath, field, problem);
    }
    ContentError errorAt(const std::string& path, const std::string& fieldName,
                         const std::string& problem) const {
        return ContentError(file_, path, fieldName, problem);
    }

    // Runs once the tree is complete, and needs base_ set if anything is pending. "." means the
    // base itself; a search that ends at the base for some other path counts as not found. The
    // position is put back before each assign, so errors raised there also point to the right
    // field.
    void resolve() {
        for (auto& p : pending_) {
            Object* target = p.path == "." ? base_ : base_->find(p.path);
            objectPath = p.objectPath;
            field = p.field;
            if (!target || (target == base_ && p.path != "."))
                throw error("no object at path \"" + p.path + "\"");
            p.assign(target);
        }
        pending_.clear();
    }

    void notePicture(const std::string& name) override {
        if (!name.empty()) pictures_.push_back({name, objectPath, field});
    }

    // A missing picture does not stop the game (it draws nothing); it is logged once per name.
    void checkPictures() {
        // Shared by all loads in the process. Only names with a problem are entered, so a good
        // picture is checked again on each use.
        static std::set<std::string> reported;
        for (auto& p : pictures_) {
            if (reported.count(p.name)) continue;
            const std::string problem = ArtCatalog::shared().problem(p.name);
            if (problem.empty()) continue;
            reported.insert(p.name);
            log().warn(errorAt(p.objectPath, p.field, "picture \"" + p.name + "\" " + problem).what());
        }
        pictures_.clear();
    }

    // Names become a single file name below a fixed folder: "menu" passes, "ui/menu" and "a..b" do
    // not.
    static bool validName(const std::string& n) {
        return !n.empty() && n.find("..") == std::string::npos && n.find('/') == std::string::npos &&
               n.find('\\') == std::string::npos;
    }

    // The position that error, deferObject and notePicture read. The functions below must update
    // it before any call that can fail, or messages blame the wrong place.
    std::string objectPath;
    std::string field;
    Scene& scene() { return scene_; }
    const std::string& file() const { return file_; }

  private:
    struct Pending {
        std::string path;
        std::function<void(Object*)> assign;
        std::string objectPath, field;
    };
    SceneLoader& loader_;
    Scene& scene_;
    std::string file_;
    Object* base_;
    std::vector<Pending> pending_;
    struct PictureUse {
        std::string name, objectPath, field;
    };
    std::vector<PictureUse> pictures_;
};

// Deeper trees than this are a broken or hostile file, not a layout: building them would exhaust the stack.
constexpr int kMaxDepth = 100;

// Must match the keys buildObject reads: a key handled there but absent here is rejected as
// unknown.
const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                           "rotation", "scale", "components", "children", "template"};

// The fallback is the object's present value, so a template copy keeps its own vector when the key
// is absent. A list of two also keeps the old z: [3, 4] over a z of 7 ends with z 7.
Vec3 readVec3(const json& j, FileLoad& ctx, const char* key, Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    ctx.field = key;
    Vec3 v = fallback;
    FieldCodec<Vec3>::load(v, j[key], ctx);
    if (j[key].size() == 2) v.z = fallback.z;
    ctx.field.clear();
    return v;
}

// The JSON object type keeps its keys sorted, so fields load in key order, not in the order
// written in the file. "enabled" is handled before the declared fields are searched.
void loadComponentFields(Component& c, const json& desc, FileLoad& ctx) {
    const ComponentType& type = c.type();
    for (auto& [key, value] : desc.items()) {
        if (key == "type") continue;
        ctx.field = key;
        if (key == "enabled") {
            if (!value.is_boolean()) throw ctx.error("expected a bool");
            c.setEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* f = type.field(key);
        if (!f) throw ctx.error("component " + type.name + " has no field of that name");
        f->load(c, value, ctx);
    }
    ctx.field.clear();
}

void loadComponents(Object& obj, const json& list, FileLoad& ctx) {
    if (!list.is_array()) {
        ctx.field = "components";
        throw ctx.error("expected a list of components");
    }
    std::set<const ComponentType*> listed;
    for (auto& desc : list) {
        // Set again on each round because loadComponentFields clears it.
        ctx.field = "components";
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
            throw ctx.error("each component needs a \"type\"");
        auto typeName = desc["type"].get<std::string>();
        const ComponentType* type = TypeRegistry::instance().find(typeName);
        if (!type) throw ctx.error("unknown component type \"" + typeName + "\"");
        // A second entry would load into the same component again, and its lists would replace the
        // storage that the first entry's references are still waiting to fill.
        if (!listed.insert(type).second)
            throw ctx.error("component type \"" + typeName + "\" is listed twice; list its fields once");
        // A template copy may already have this component; the listed fields are then laid over it
        // and the others keep the template's values.
        Component* c = obj.getComponent(*type);
        if (!c) c = &obj.addComponent(*type);
        loadComponentFields(*c, desc, ctx);
    }
}

std::shared_ptr<Object> buildObject(const json& desc, FileLoad& ctx, const std::string& parentPath,
                                    int depth = 0);

void loadChildren(Object& obj, const json& list, FileLoad& ctx, const std::string& ownPath, int depth) {
    if (!list.is_array()) {
        ctx.field = "children";
        throw ctx.error("expected a list of objects");
    }
    // The depth starts at 0 for each document, so a template's levels are not added to those of
    // the file using it. An object at depth 100 may exist, but even an empty "children" list on it
    // is refused.
    if (depth >= kMaxDepth) {
        ctx.field = "children";
        throw ctx.error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    for (auto& ch : list) {
        auto kid = buildObject(ch, ctx, ownPath, depth + 1);
        kid->setParent(&obj, false);
    }
}

std::string joinPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Returns the object without a parent; the caller attaches it. With a template, the copy comes
// first and the description's other keys then override it, so absent keys leave the template's
// values in place.
std::shared_ptr<Object> buildObject(const json& desc, FileLoad& ctx, const std::string& parentPath,
                                    int depth) {
    // The object's own name is not known yet, so early errors are reported at the parent.
    ctx.objectPath = parentPath;
    ctx.field.clear();
    if (!desc.is_object()) throw ctx.error("expected an object description");
    std::string name;
    if (desc.contains("name")) {
        ctx.field = "name";
        if (!desc["name"].is_string()) throw ctx.error("expected a text");
        name = desc["name"].get<std::string>();
    }
    std::shared_ptr<Object> obj;
    if (desc.contains("template")) {
        ctx.field = "template";
        if (!desc["template"].is_string()) throw ctx.error("expected a template name");
        auto tname = desc["template"].get<std::string>();
        ctx.objectPath = joinPath(parentPath, name.empty() ? tname : name);
        Object* tmpl = ctx.templateObject(tname);
        if (!tmpl) throw ctx.error("no template named \"" + tname + "\"");
        Object& copy = ctx.scene().instantiate(*tmpl);  // scene is loading: nothing wakes yet
        // Shared ownership is taken before the detach on the next line, so losing its parent
        // cannot destroy the copy.
        obj = copy.shared_from_this();
        obj->setParent(nullptr, false);
        if (name.empty()) name = tname;
    } else {
        obj = std::make_shared<Object>();
    }
    if (name.empty()) name = "Object";
    obj->setName(name);
    std::string ownPath = joinPath(parentPath, name);
    ctx.objectPath = ownPath;
    // Checked once the final path is known, so a misspelt key such as "postion" is reported at the
    // right object instead of being ignored.
    for (auto& [key, _] : desc.items())
        if (!kObjectKeys.count(key)) {
            ctx.field = key;
            throw ctx.error("unknown object key");
        }
    if (desc.contains("tag")) {
        ctx.field = "tag";
        if (!desc["tag"].is_string()) throw ctx.error("expected a text");
        obj->setTag(desc["tag"].get<std::string>());
    }
    if (desc.contains("layer")) {
        ctx.field = "layer";
        // Only integer literals pass; 3.0 parses as floating point and is refused. 4294967299 cut
        // to 32 bits would look like layer 3, but here it is compared whole and fails.
        const json& layer = desc["layer"];
        // Read as 64 bits: a larger number must not wrap into the range.
        if (!layer.is_number_integer() || (layer.is_number_unsigned() && layer.get<uint64_t>() > 31) ||
            layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31)
            throw ctx.error("expected a layer 0..31");
        obj->setLayer(layer.get<int>());
    }
    obj->setLocalPosition(readVec3(desc, ctx, "position", obj->localPosition()));
    obj->setLocalScale(readVec3(desc, ctx, "scale", obj->localScale()));
    if (desc.contains("rotation")) {
        ctx.field = "rotation";
        obj->setLocalRotation(jsonNumber(desc["rotation"], ctx, nullptr));
    }
    if (desc.contains("components")) loadComponents(*obj, desc["components"], ctx);
    ctx.objectPath = ownPath;
    if (desc.contains("children")) loadChildren(*obj, desc["children"], ctx, ownPath, depth);
    // Building the children moved the position to the last descendant, so it is put back before
    // "active" is read.
    ctx.objectPath = ownPath;
    if (desc.contains("active")) {
        ctx.field = "active";
        if (!desc["active"].is_boolean()) throw ctx.error("expected a bool");
        obj->setActive(desc["active"].get<bool>());
    }
    ctx.field.clear();
    return obj;
}

// A value the checks above let through but the JSON library still refuses becomes bad content at
// the place being read, never an abort.
template <class F>
void guarded(FileLoad& ctx, F&& load) {
    try {
        load();
    } catch (const json::exception& e) {
        throw ctx.error(e.what());
    }
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

namespace {
// The file's text, or nothing when it cannot be read.
std::optional<std::string> readText(const std::filesystem::path& file) {
    return readFileText(file);
}

// Files being parsed ahead, by path; each result is taken once.
struct Prefetched {
    // Guards the map only. The parsing threads never touch it; they deliver through their futures.
    std::mutex mutex;
    std::map<std::string, std::future<std::optional<json>>> files;
};
Prefetched& prefetched() {
    // A future from std::async waits for its task when destroyed, so a result nobody took is
    // waited for at program exit.
    static Prefetched p;
    return p;
}

// Files parsed, by path (main thread only).
std::map<std::string, json>& documents() {
    static std::map<std::string, json> parsed;
    return parsed;
}
}  // namespace

void SceneLoader::prefetch(const std::filesystem::path& file) {
    if constexpr (kBrowser) return;  // no thread to parse it on: readJson parses it when asked
    // Reads the unguarded document cache, so prefetch belongs on the main thread like readJson.
    if (documents().count(file.string())) return;
    auto& p = prefetched();
    std::lock_guard lock(p.mutex);
    auto& slot = p.files[file.string()];
    // A new slot holds an empty future; a valid one means this file is already being parsed, so a
    // second call changes nothing.
    if (slot.valid()) return;
    try {
        // The path is captured by copy because the caller's may be gone before the thread reads
        // it.
        slot = std::async(std::launch::async, [file]() -> std::optional<json> {
            auto text = readText(file);
            if (!text) return std::nullopt;
            return json::parse(*text, nullptr, true, true);  // an error travels to readJson
        });
    } catch (const std::system_error&) {
        p.files.erase(file.string());  // no thread to spare: readJson parses it itself
    }
}

const json& SceneLoader::readJson(const std::filesystem::path& file) {
    auto& cache = documents();
    // The path's text is the key as spelled, so two spellings of one file are parsed and forgotten
    // separately.
    auto key = file.string();
    auto it = cache.find(key);
    // Map entries stay in place as others are added, so the returned reference holds until forget
    // drops this file.
    if (it != cache.end()) return it->second;
    std::future<std::optional<json>> ahead;
    {
        auto& p = prefetched();
        std::lock_guard lock(p.mutex);
        if (auto f = p.files.find(key); f != p.files.end()) {
            // Taken out under the lock but waited for after its release. Since the entry is
            // removed, a parse error from the thread is delivered once, and the next call reads
            // the file anew.
            ahead = std::move(f->second);
            p.files.erase(f);
        }
    }
    try {
        // get rethrows the thread's parse error into the catch below. An empty result means the
        // file could not be read; it is read again here to learn the reason for the message.
        if (ahead.valid())
            if (auto parsed = ahead.get()) return cache[key] = std::move(*parsed);
        // Read whole, then parsed from memory: several times faster than parsing from the stream.
        std::string why;
        auto text = readFileText(file, &why);
        if (!text) throw ContentError(key, "", "", "cannot read the file: " + why);
        // The right side is evaluated first, so a failed parse leaves no empty entry in the cache
        // for later calls to return.
        return cache[key] = json::parse(*text, nullptr, true, true);
    } catch (const json::exception& e) {  // syntax, but also numbers out of range (1e309)
        throw ContentError(key, "", "", std::string("not valid JSON: ") + e.what());
    }
}

void SceneLoader::forget(const std::filesystem::path& file) {
    documents().erase(file.string());
}

void SceneLoader::loadScene(Scene& scene, const std::string& name) {
    if (!FileLoad::validName(name)) throw ContentError(name, "", "", "not a scene name");
    auto file = assetsDir_ / "scenes" / (name + ".json");
    loadSceneJson(scene, readJson(file), file.string());
}

void SceneLoader::loadSceneJson(Scene& scene, const json& doc, const std::string& file) {
    // Remembered because loads nest: a template loaded in the middle of a scene must leave the
    // scene marked as loading.
    bool was = scene.loading();
    scene.setLoading(true);
    // References in a scene are looked up from its root, so "." is the root object.
    FileLoad ctx(*this, scene, file, &scene.root());
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError(file, "", "objects", "a scene file needs a list \"objects\"");
    guarded(ctx, [&] {
        for (auto& desc : doc["objects"]) {
            auto obj = buildObject(desc, ctx, "");
            obj->setParent(&scene.root(), false);
        }
        ctx.resolve();
    });
    ctx.checkPictures();
    scene.setLoading(was);
}

Object* SceneLoader::loadTemplate(Scene& scene, const std::string& name) {
    if (Object* t = scene.findTemplate(name)) return t;
    if (!FileLoad::validName(name)) return nullptr;
    auto file = assetsDir_ / "templates" / (name + ".json");
    // Returning null lets buildObject report the missing template at the object that asked for it.
    if (!std::filesystem::exists(file)) return nullptr;
    static thread_local std::set<std::string> loading;  // a template that contains itself is an error
    // If A uses B and B uses A, the second request for A finds it in the set and returns null, and
    // the error is raised while reading B.
    if (!loading.insert(name).second) return nullptr;
    struct Done {
        std::string n;
        // Runs on exceptions too, so a template that failed to load can be tried again.
        ~Done() { loading.erase(n); }
    } done{name};
    return loadTemplateDocument(scene, name, readJson(file), file.string());
}

Object* SceneLoader::loadTemplateDocument(Scene& scene, const std::string& name, const json& doc,
                                          const std::string& file) {
    bool was = scene.loading();
    scene.setLoading(true);
    // The base is the template's own top object, which exists only after buildObject; setBase must
    // therefore come before resolve.
    FileLoad ctx(*this, scene, file, nullptr);
    Object* made = nullptr;
    guarded(ctx, [&] {
        auto obj = buildObject(doc, ctx, "");
        scene.addTemplate(name, obj);
        ctx.setBase(obj.get());
        ctx.resolve();
        // The local pointer ends with this block, so the result relies on the scene holding the
        // template.
        made = obj.get();
    });
    ctx.checkPictures();
    scene.setLoading(was);
    return made;
}

}  // namespace eng
