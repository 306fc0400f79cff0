/*
 * Turns raw fuzzer bytes into calls on three of the program's parsers: scene documents, scripts
 * and command lines. Malformed input is expected and simply ends the call, while a crash or an
 * exception nobody catches is left to surface as a finding. prepareEngine sets up the global
 * engine that runScriptInput steps, so it has to run before any script input.
 */
#include "fuzz/FuzzInputs.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Backends.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"

namespace fuzzinputs {

namespace {
// At 1/60 s a frame, this limits a script to one simulated second, however long its steps ask to
// run.
constexpr int kFramesPerScript = 60;
}

void prepareEngine(const std::filesystem::path& storeDir) {
    eng::Engine& engine = eng::engine();
    engine.setAssetsDir(REDAZEV_ASSETS_DIR);
    engine.setHeadless(true);
    eng::log().setEcho(false);
    std::filesystem::create_directories(storeDir);
    // The folder is created first because the store's file is placed inside it.
    engine.openStore(storeDir / "store.db");
    engine.readBuildList();
}

void loadSceneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    try {
        // As the loader reads files: comments allowed, exceptions for what is not JSON.
        doc = nlohmann::json::parse(data, data + size, nullptr, true, true);
    } catch (const nlohmann::json::exception&) {
        return;
    }
    eng::Scene scene("Fuzz", 0);
    eng::SceneLoader loader(REDAZEV_ASSETS_DIR);
    // Only ContentError counts as a proper rejection of bad content. Any other exception leaves
    // the function.
    try {
        // A document with a list of objects is a scene; anything else is read as a template.
        if (doc.is_object() && doc.contains("objects"))
            loader.loadSceneJson(scene, doc, "fuzz.json");
        else
            loader.loadTemplateDocument(scene, "FuzzTemplate", doc, "fuzz.json");
    } catch (const eng::ContentError&) {
    }
    // Reached after a rejected load too, so objects created before the error are also destroyed.
    scene.destroyAll();
    // Many inputs run in one process, so messages are dropped after each one to keep the log from
    // growing.
    eng::log().clear();
}

void runScriptInput(const uint8_t* data, size_t size) {
    auto parsed = app::parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!parsed.error.empty()) return;
    eng::Engine& engine = eng::engine();
    // Loaded again for each script that parses, so objects changed by the previous script do not
    // carry over.
    engine.loadSceneNow("Sandbox");
    auto hooks = app::makeScriptHooks();
    // Dumps are built and written out as a dump step does, but never to a path taken from the input.
    hooks.dump = [&engine](const std::string&) {
        (void)eng::dumpState(engine).dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
        return std::string();
    };
    app::ScriptRunner runner(std::move(parsed.steps), std::move(hooks));
    for (int frame = 0; frame < kFramesPerScript; ++frame) {
        // beforeFrame comes first on every pass, so a quit raised during it ends the loop before
        // another frame is run.
        if (runner.beforeFrame() || runner.quitRequested() || runner.finished() || engine.quitRequested()) break;
        engine.runFrame(1.f / 60);
    }
    eng::log().clear();
}

void parseCommandLineInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"redazev"};
    std::string current;
    // Zero bytes end arguments, so the bytes a, 0, 0, b give "a", an empty argument and "b" after
    // the program name. The list stops at 64 entries, and as the text is cleared with each push,
    // nothing is left over to make a 65th.
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here on. The
    // closing null follows the convention of main and is not counted in the size passed.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    static const std::vector<std::string> scenes = {"Main", "Game", "Tutorial", "Sandbox"};
    const app::ParseResult result = app::parseOptions(static_cast<int>(args.size()), argv.data(), scenes);
    // The trap turns a refusal without a message into a crash, which the fuzzer reports.
    if (result.exitCode > 0 && result.message.empty()) __builtin_trap();  // a refusal always says why
}

}  // namespace fuzzinputs
