#include "app/GameApp.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Backends.h"
#include "app/FramePacer.h"
#include "app/Script.h"
#include "platform/audio/Audio.h"
#include "app/SessionRecorder.h"
#include "app/SessionSteps.h"
#include "platform/core/ContentError.h"
#include "player/WeaponKinds.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "redazev: %s\n", message.c_str());
    return code;
}

void applyStoreSettings(const Options& o, eng::KeyValueStore& store) {
    for (auto& [k, v] : o.setInts) store.setInt(k, v);
    for (auto& [k, v] : o.setFloats) store.setFloat(k, v);
    for (auto& [k, v] : o.setTexts) store.setText(k, v);
}

// Without --seed every launch draws its own numbers (the day's missions differ between players):
// the wall clock in nanoseconds and the process id, mixed so that close launches differ in every bit.
unsigned long long freshSeed() {
    const auto nanos = std::chrono::system_clock::now().time_since_epoch().count();
    uint64_t x = static_cast<uint64_t>(nanos) ^ (static_cast<uint64_t>(::getpid()) << 32);
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

#ifndef REDAZEV_ASSETS_FROM_BIN
#define REDAZEV_ASSETS_FROM_BIN "../share/redazev/assets"
#endif

// A window lays the UI out again when it draws, after the frame's last moves; a dump shows the UI as
// drawn, so a headless run lays it out the same way first, and both give the same dump.
bool dumpAsDrawn(eng::Engine& engine, const std::string& file) {
    if (eng::Scene* scene = engine.scene()) scene->system<eng::UiSystem>().layout();
    return eng::writeDump(engine, file);
}

class Loop {
  public:
    Loop(const Options& o, eng::Engine& e) : o_(o), e_(e) {}

    // Frames of a window are held to the display's pace; headless and --vsync off run flat out.
    static FramePacer::Settings pacing(const Options& o, bool recording) {
        return {o.headless || !o.vsync, recording};
    }

    int run(ScriptRunner* script, SessionRecorder* recorder) {
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        FramePacer pacer(pacing(o_, recorder != nullptr));
        for (long frame = 0;; ++frame) {
            if (o_.frames && frame >= *o_.frames) break;
            if (o_.seconds && e_.time().unscaledTime + 1e-9 >= *o_.seconds) break;
            if (e_.quitRequested()) break;
            if (auto* b = e_.backend()) {
                b->pumpEvents();
                if (b->quitRequested()) break;
            }
            if (script) {
                if (auto err = script->beforeFrame()) return fail(script->failCode(), *err);
                if (script->quitRequested()) break;
                if (o_.headless && !o_.frames && !o_.seconds && script->finished()) break;
            }
            float dt = 1.f / 60;
            // A recorded session keeps the fixed frame time of a headless run, so it replays alike.
            if (!o_.headless && !recorder) {
                auto now = clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
                if (dt <= 0) dt = 1.f / 60;
            }
            e_.runFrame(dt);
            if (recorder) recorder->afterFrame(e_);
            if (auto* b = e_.backend()) {
                const bool seen = b->visible();
                if (seen) b->draw(*e_.scene());
                pacer.wait(seen, b->refreshRate());
            }
        }
        return kOk;
    }

  private:
    const Options& o_;
    eng::Engine& e_;
};

}  // namespace

std::filesystem::path findAssets() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto here = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    const auto installed = (here / REDAZEV_ASSETS_FROM_BIN).lexically_normal();
    for (const auto& dir : {installed, here / "assets"})
        if (std::filesystem::exists(dir / "scenes" / "build.json", ec)) return dir;
    return installed;  // where an install keeps them: the content error names it
}

std::vector<std::string> loadableScenes(const std::filesystem::path& assets) {
    std::vector<std::string> out;
    try {
        const auto& doc = eng::SceneLoader::readJson(assets / "scenes" / "build.json");
        if (!doc.contains("scenes") || !doc["scenes"].is_array()) return out;
        for (auto& n : doc["scenes"]) {
            if (!n.is_string()) continue;
            std::error_code ec;
            if (std::filesystem::is_regular_file(assets / "scenes" / (n.get<std::string>() + ".json"), ec))
                out.push_back(n.get<std::string>());
        }
    } catch (const eng::ContentError&) {
        // An unreadable build list loads nothing; the run itself reports it.
    }
    return out;
}

int runGame(const Options& given) {
    Options o = given;
    // A script may open with the set-up of a recorded session (seed, clock, window, scene, keys).
    std::vector<ScriptStep> steps;
    if (!o.script.empty()) {
        auto parsed = loadScript(o.script);
        if (!parsed.error.empty()) return fail(kBadArguments, parsed.error);
        if (auto err = applySessionSetup(parsed.steps, o, o.script); !err.empty()) return fail(kBadArguments, err);
        steps = std::move(parsed.steps);
    }
    // Before anything is written: a window nobody can see would play on unseen.
    if (auto why = displayProblem(o); !why.empty()) return fail(kBadArguments, why);
    eng::Engine& engine = eng::engine();
    engine.setAssetsDir(findAssets());
    engine.setHeadless(o.headless);
    eng::log().setEcho(!o.headless);
    if (!o.seed) o.seed = freshSeed();  // a recording writes it, so the run still replays
    engine.random().seed(*o.seed);
    if (!o.clock.empty() && !engine.clock().set(o.clock))
        return fail(kBadArguments, "--clock needs YYYY-MM-DDTHH:MM:SS, got \"" + o.clock + "\"");

    std::unique_ptr<SessionRecorder> recorder;
    if (!o.record.empty()) {
        std::string error;
        recorder = SessionRecorder::open(o.record, error);
        if (!recorder) return fail(kBadArguments, error);
        engine.clock().set(engine.clock().isoText());  // whole seconds, as the script will write them
    }
    std::unique_ptr<ScriptRunner> script;
    if (!o.script.empty()) {
        auto hooks = makeScriptHooks();
        hooks.dump = [&engine](const std::string& file) {
            return dumpAsDrawn(engine, file) ? std::string() : "cannot write the dump to \"" + file + "\"";
        };
        if (recorder) hooks.carriedOut = [r = recorder.get()](const ScriptStep& s) { r->carriedOut(s); };
        script = std::make_unique<ScriptRunner>(std::move(steps), std::move(hooks));
    }

    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    engine.openStore(std::filesystem::path(o.dataDir) / "redazev.db");
    // A recorded session brings its whole store; it never replaces a player's progress.
    if (o.emptyStore && !engine.store().all().empty())
        return fail(kBadArguments, "the script starts from the store it recorded, and " + o.dataDir +
                                       " already holds one; replay it with --data-dir set to an empty folder");
    applyStoreSettings(o, engine.store());

    int code = kOk;
    try {
        engine.readBuildList();
        player::weaponKinds();  // a bad weapon table stops here, before any scene
        if (engine.buildIndexOf(o.scene) < 0)
            return fail(kBadArguments, "no scene named \"" + o.scene + "\"");
        // The first scene is parsed while the window opens.
        eng::SceneLoader::prefetch(engine.assetsDir() / "scenes" / (o.scene + ".json"));
        prepareGame(o);
        auto backend = makeBackend(o);
        if (!o.headless && !backend) return fail(kBadArguments, "cannot open a window here; try --headless");
        engine.setBackend(backend.get());
        engine.setAudio(makeAudio(o));
        applyPlayerSettings(o);
        if (recorder) recorder->writeSetUp(o, engine);
        engine.loadSceneNow(o.scene);
        code = Loop(o, engine).run(script.get(), recorder.get());
        if (recorder && !recorder->finish())
            std::fprintf(stderr, "redazev: could not finish the recording %s\n", o.record.c_str());
        if (!o.screenshot.empty() && backend && !backend->saveScreenshot(o.screenshot))
            std::fprintf(stderr, "redazev: could not save the screenshot to %s\n", o.screenshot.c_str());
        if (!o.dump.empty() && !dumpAsDrawn(engine, o.dump))
            std::fprintf(stderr, "redazev: could not write the dump to %s\n", o.dump.c_str());
        engine.reset();
        engine.setBackend(nullptr);
        if (kEndAtOnce) (void)backend.release();  // the window closes with the process
    } catch (const eng::ContentError& e) {
        return fail(kBadContent, e.what());
    }
    return code;
}

}  // namespace app
