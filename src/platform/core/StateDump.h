#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

namespace eng {

class Engine;

// The state of the running game as JSON: scene, frame and time, every object of the scene in tree order
// with its declared component fields, the game's extra sections (profile), the store and the log.
nlohmann::json dumpState(Engine& engine);
// Writes the dump; false when the file cannot be written.
bool writeDump(Engine& engine, const std::filesystem::path& file);

}  // namespace eng
