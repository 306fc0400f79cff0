#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace eng {

class KeyValueStore;
class Random;
class LocalClock;
class Log;
class Input;
class Audio;
class Host;
class TextCatalog;

// The frame loop's view of a drawing backend (window, or nothing when headless).
class FrameBackend {
  public:
    virtual ~FrameBackend() = default;
    virtual void pumpEvents() {}        // platform events into Input
    virtual void draw(Scene& scene) {}  // one frame
    virtual bool quitRequested() const { return false; }
    virtual bool saveScreenshot(const std::filesystem::path& file) { return false; }
    // Window or whole screen; a backend without a window ignores it.
    virtual void setFullscreen(bool on) {}
    virtual bool fullscreen() const { return false; }
    // Whether the window can be seen (not minimised or hidden) and has the keyboard's focus, and the
    // display's refresh rate in Hz (0 when unknown). A backend without a window is always seen.
    virtual bool visible() const { return true; }
    virtual bool focused() const { return true; }
    virtual double refreshRate() const { return 0; }
};

// The engine's services and the frame loop. One instance per process, reached through engine().
class Engine {
  public:
    Engine();
    ~Engine();
    static Engine& instance();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scene* scene() { return scene_.get(); }
    std::filesystem::path assetsDir() const { return assetsDir_; }
    void setAssetsDir(std::filesystem::path dir);
    bool headless() const { return headless_; }
    void setHeadless(bool h) { headless_ = h; }

    // Services. The store is opened by the app; others exist from construction.
    KeyValueStore& store();
    void openStore(const std::filesystem::path& file);
    bool hasStore() const { return static_cast<bool>(store_); }
    Random& random() { return *random_; }
    LocalClock& clock() { return *clock_; }
    Input& input() { return *input_; }
    Audio* audio() { return audio_.get(); }
    void setAudio(std::unique_ptr<Audio> a);
    // The application hosting the game (adverts, leaving); a desktop host unless replaced.
    Host& host() { return *host_; }
    void setHost(std::unique_ptr<Host> h);
    // Every word the player reads, in the chosen language; read from assets/data/text on first use.
    TextCatalog& texts();
    FrameBackend* backend() { return backend_; }
    void setBackend(FrameBackend* b) { backend_ = b; }

    // Scenes: build list from assets/scenes/build.json; a load asked for during a frame happens at its end.
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    int buildIndexOf(std::string_view name) const;
    void loadScene(std::string name);  // request
    void loadSceneNow(const std::string& name);
    // Makes a scene from a JSON document in place of the current one (tests and tools).
    Scene& loadSceneDocument(const std::string& name, const nlohmann::json& doc);
    // Resets time and drops the scene (tests).
    void reset();
    bool sceneChangePending() const { return !pendingScene_.empty(); }
    // Called after a scene is loaded and awake, before its first frame (e.g. the app's hooks).
    std::vector<std::function<void(Scene&)>> onSceneLoaded;

    // One frame of the loop with the given real frame time.
    void runFrame(float realDeltaTime);
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // State dump sections added by the game (for example the profile record).
    std::map<std::string, std::function<nlohmann::json()>> dumpSections;

    void readBuildList();

  private:
    void replaceScene(const std::string& name, const std::function<void(Scene&)>& fill);

    Time time_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    std::filesystem::path assetsDir_;
    bool headless_ = true;
    bool quit_ = false;
    std::vector<std::string> buildScenes_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<LocalClock> clock_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<TextCatalog> texts_;
    FrameBackend* backend_ = nullptr;
};

inline Engine& engine() {
    return Engine::instance();
}
inline Time& gameTime() {
    return Engine::instance().time();
}

}  // namespace eng
