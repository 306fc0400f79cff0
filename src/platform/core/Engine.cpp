#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/core/ContentError.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/host/DesktopHost.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/TextCatalog.h"

namespace eng {

Engine::Engine()
    : random_(std::make_unique<Random>(0)),
      clock_(std::make_unique<LocalClock>()),
      input_(std::make_unique<Input>()),
      host_(std::make_unique<DesktopHost>()) {}

void Engine::setHost(std::unique_ptr<Host> h) {
    // A null host brings back the desktop one, so host() has an object to refer to.
    host_ = h ? std::move(h) : std::make_unique<DesktopHost>();
}

Engine::~Engine() {
    // Members are destroyed in reverse order of declaration, which would leave the scene outliving
    // the services. Dropping it here lets its teardown still reach them.
    scene_.reset();
}

Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

KeyValueStore& Engine::store() {
    if (!store_) throw std::logic_error("the store is not open");
    return *store_;
}

void Engine::openStore(const std::filesystem::path& file) {
    // The old store goes first, so two are never held at once, even on the same file.
    store_.reset();
    store_ = std::make_unique<KeyValueStore>(file);
}

void Engine::setAssetsDir(std::filesystem::path dir) {
    assetsDir_ = std::move(dir);
    texts_.reset();
}

TextCatalog& Engine::texts() {
    if (!texts_) {
        auto catalog = std::make_unique<TextCatalog>();
        catalog->load(assetsDir_ / "data" / "text");
        texts_ = std::move(catalog);
    }
    return *texts_;
}

void Engine::setAudio(std::unique_ptr<Audio> a) {
    audio_ = std::move(a);
}

void Engine::readBuildList() {
    const auto& doc = SceneLoader::readJson(assetsDir_ / "scenes" / "build.json");
    buildScenes_.clear();
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError((assetsDir_ / "scenes" / "build.json").string(), "", "scenes",
                           "expected a list of names");
    for (auto& n : doc["scenes"]) {
        if (!n.is_string())
            throw ContentError((assetsDir_ / "scenes" / "build.json").string(), "", "scenes",
                               "expected a list of names");
        buildScenes_.push_back(n.get<std::string>());
    }
}

int Engine::buildIndexOf(std::string_view name) const {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), name);
    return it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
}

void Engine::loadScene(std::string name) {
    // A second request in the same frame replaces the first.
    pendingScene_ = std::move(name);
}

void Engine::loadSceneNow(const std::string& name) {
    if (buildScenes_.empty()) readBuildList();
    const std::string left = scene_ ? scene_->name() : std::string();
    replaceScene(name, [&](Scene& scene) { SceneLoader(assetsDir_).loadScene(scene, name); });
    if (left == name) return;  // a scene played again keeps its document for the next time
    // A scene's parsed document is several times its file (the menu's is 3.6 MB) and is only read
    // when the scene loads: it is not kept while the scene runs. The scene just left is parsed
    // again on a thread of its own, ready for the way back.
    auto file = [&](const std::string& scene) { return assetsDir_ / "scenes" / (scene + ".json"); };
    SceneLoader::forget(file(name));
    if (std::error_code ec; !left.empty() && std::filesystem::is_regular_file(file(left), ec))
        SceneLoader::prefetch(file(left));
}

Scene& Engine::loadSceneDocument(const std::string& name, const nlohmann::json& doc) {
    replaceScene(name, [&](Scene& scene) { SceneLoader(assetsDir_).loadSceneJson(scene, doc, name); });
    return *scene_;
}

// Drops the current scene, starts game time afresh, fills the new scene, then wakes it as one step.
void Engine::replaceScene(const std::string& name, const std::function<void(Scene&)>& fill) {
    if (scene_) scene_->destroyAll();
    scene_.reset();
    // Only scaled time starts again; the frame count and the unscaled time run on.
    time_.time = 0;
    time_.fixedAccumulator = 0;
    time_.timeScale = 1;
    scene_ = std::make_unique<Scene>(name, buildIndexOf(name));
    fill(*scene_);
    // Waking waits until the scene is filled, so an awake that looks for another object finds the
    // whole tree.
    scene_->awakeAll();
    for (auto& hook : onSceneLoaded) hook(*scene_);
}

void Engine::reset() {
    if (scene_) scene_->destroyAll();
    scene_.reset();
    pendingScene_.clear();
    time_ = Time{};
    *input_ = Input{};  // no key, press or pointer place carries over into the next run
    quit_ = false;
}

void Engine::runFrame(float realDeltaTime) {
    time_.frame++;
    time_.unscaledDeltaTime = realDeltaTime;
    time_.unscaledTime += realDeltaTime;
    time_.deltaTime = std::min(realDeltaTime, Time::kMaxFrame) * time_.timeScale;
    time_.time += time_.deltaTime;
    clock_->tick(realDeltaTime);
    input_->beginFrame();
    if (!scene_) return;
    Scene& scene = *scene_;
    // By index: a system may come into being during another's step.
    for (size_t i = 0; i < scene.systems().size(); ++i) scene.systems()[i]->frameStart();
    time_.fixedAccumulator += time_.deltaTime;
    while (time_.fixedAccumulator + 1e-7 >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        scene.runFixedUpdate();
        for (size_t i = 0; i < scene.systems().size(); ++i)
            scene.systems()[i]->fixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    scene.runUpdate();
    scene.runLateUpdate();
    scene.runRoutines();
    scene.runDestroys();
    for (size_t i = 0; i < scene.systems().size(); ++i) scene.systems()[i]->frameEnd();
    if (!pendingScene_.empty()) {
        std::string next = std::exchange(pendingScene_, {});
        loadSceneNow(next);
    }
}

}  // namespace eng
