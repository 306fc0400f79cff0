#include "app/GameApp.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "app/Backends.h"
#include "app/FramePacer.h"
#include "app/Script.h"
#include "platform/audio/Audio.h"
#include "app/SessionRecorder.h"
#include "app/SessionSteps.h"
#include "platform/core/ContentError.h"
#include "player/WeaponKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Platform.h"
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

// Prints the message and hands the code back, so a caller can report and leave in one return
// statement.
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

// Entries that are not text or have no scene file are left out, and a list of the wrong shape
// gives an empty result, since this serves the help text and must not stop the program.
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

GameRun::GameRun(const Options& options) : o_(options) {}

GameRun::~GameRun() = default;

std::optional<int> GameRun::start() {
    try {
        return setUp();
    } catch (const eng::ContentError& e) {
        return fail(kBadContent, e.what());
    }
}

std::optional<int> GameRun::setUp() {
    // A script may open with the set-up of a recorded session (seed, clock, window, scene, keys).
    std::vector<ScriptStep> steps;
    if (!o_.script.empty()) {
        auto parsed = loadScript(o_.script);
        if (!parsed.error.empty()) return fail(kBadArguments, parsed.error);
        if (auto err = applySessionSetup(parsed.steps, o_, o_.script); !err.empty()) return fail(kBadArguments, err);
        steps = std::move(parsed.steps);
    }
    // Before anything is written: a window nobody can see would play on unseen.
    if (auto why = displayProblem(o_); !why.empty()) return fail(kBadArguments, why);
    eng::Engine& engine = eng::engine();
    engine.setAssetsDir(findAssets());
    engine.setHeadless(o_.headless);
    eng::log().setEcho(!o_.headless);
    if (!o_.seed) o_.seed = freshSeed();  // a recording writes it, so the run still replays
    engine.random().seed(*o_.seed);
    if (!o_.clock.empty() && !engine.clock().set(o_.clock))
        return fail(kBadArguments, "--clock needs YYYY-MM-DDTHH:MM:SS, got \"" + o_.clock + "\"");

    if (!o_.record.empty()) {
        std::string error;
        recorder_ = SessionRecorder::open(o_.record, error);
        if (!recorder_) return fail(kBadArguments, error);
        engine.clock().set(engine.clock().isoText());  // whole seconds, as the script will write them
    }
    if (!o_.script.empty()) {
        auto hooks = makeScriptHooks();
        hooks.dump = [&engine](const std::string& file) {
            return dumpAsDrawn(engine, file) ? std::string() : "cannot write the dump to \"" + file + "\"";
        };
        if (recorder_) hooks.carriedOut = [r = recorder_.get()](const ScriptStep& s) { r->carriedOut(s); };
        script_ = std::make_unique<ScriptRunner>(std::move(steps), std::move(hooks));
    }

    std::error_code ec;
    std::filesystem::create_directories(o_.dataDir, ec);
    engine.openStore(std::filesystem::path(o_.dataDir) / "redazev.db");
    // A recorded session brings its whole store; it never replaces a player's progress.
    if (o_.emptyStore && !engine.store().all().empty())
        return fail(kBadArguments, "the script starts from the store it recorded, and " + o_.dataDir +
                                       " already holds one; replay it with --data-dir set to an empty folder");
    applyStoreSettings(o_, engine.store());

    engine.readBuildList();
    player::weaponKinds();  // a bad weapon table stops here, before any scene
    if (engine.buildIndexOf(o_.scene) < 0) return fail(kBadArguments, "no scene named \"" + o_.scene + "\"");
    // The first scene is parsed while the window opens.
    eng::SceneLoader::prefetch(engine.assetsDir() / "scenes" / (o_.scene + ".json"));
    prepareGame(o_);
    backend_ = makeBackend(o_);
    if (!o_.headless && !backend_) return fail(kBadArguments, "cannot open a window here; try --headless");
    engine.setBackend(backend_.get());
    engine.setAudio(makeAudio(o_));
    applyPlayerSettings(o_);
    if (recorder_) recorder_->writeSetUp(o_, engine);
    engine.loadSceneNow(o_.scene);
    // Frames of a window are held to the display's pace; headless and --vsync off run flat out. The
    // browser paces the page's frames itself.
    pacer_ = std::make_unique<FramePacer>(FramePacer::Settings{o_.headless || !o_.vsync || eng::kBrowser,
                                                               recorder_ != nullptr});
    last_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

std::optional<int> GameRun::frame() {
    try {
        return step();
    } catch (const eng::ContentError& e) {
        contentFailed_ = true;
        return fail(kBadContent, e.what());
    }
}

std::optional<int> GameRun::step() {
    eng::Engine& e = eng::engine();
    if (o_.frames && frame_ >= *o_.frames) return kOk;
    if (o_.seconds && e.time().unscaledTime + 1e-9 >= *o_.seconds) return kOk;
    if (e.quitRequested()) return kOk;
    if (auto* b = e.backend()) {
        b->pumpEvents();
        if (b->quitRequested()) return kOk;
    }
    if (script_) {
        if (auto err = script_->beforeFrame()) return fail(script_->failCode(), *err);
        if (script_->quitRequested()) return kOk;
        if (o_.headless && !o_.frames && !o_.seconds && script_->finished()) return kOk;
    }
    float dt = 1.f / 60;
    // A recorded session keeps the fixed frame time of a headless run, so it replays alike.
    if (!o_.headless && !recorder_) {
        auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        if (dt <= 0) dt = 1.f / 60;
    }
    e.runFrame(dt);
    if (recorder_) recorder_->afterFrame(e);
    if (auto* b = e.backend()) {
        const bool seen = b->visible();
        if (seen) b->draw(*e.scene());
        pacer_->wait(seen, b->refreshRate());
    }
    ++frame_;
    return std::nullopt;
}

int GameRun::finish(int code) {
    if (finished_) return code;
    finished_ = true;
    // Nothing more is written from a scene that failed to load.
    if (!contentFailed_) code = writeOutputs(code);
    eng::engine().reset();
    eng::engine().setBackend(nullptr);
    if (kEndAtOnce)
        (void)backend_.release();  // the window closes with the process
    else
        backend_.reset();
    return code;
}

int GameRun::writeOutputs(int code) {
    try {
        if (recorder_ && !recorder_->finish())
            std::fprintf(stderr, "redazev: could not finish the recording %s\n", o_.record.c_str());
        if (!o_.screenshot.empty() && backend_ && !backend_->saveScreenshot(o_.screenshot))
            std::fprintf(stderr, "redazev: could not save the screenshot to %s\n", o_.screenshot.c_str());
        if (!o_.dump.empty() && !dumpAsDrawn(eng::engine(), o_.dump))
            std::fprintf(stderr, "redazev: could not write the dump to %s\n", o_.dump.c_str());
    } catch (const eng::ContentError& e) {
        return fail(kBadContent, e.what());
    }
    return code;
}

int runGame(const Options& options) {
    auto run = std::make_shared<GameRun>(options);
    if (auto code = run->start()) return eng::endRunEarly(*code);
    return eng::runFrameLoop({.frame = [run] { return run->frame(); },
                              .finish = [run](int code) { return run->finish(code); },
                              .fixedStep = options.headless});
}

}  // namespace app
