#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Scene.h"

namespace eng {

// Reads scene and template files (JSON) through the declared fields of each component kind.
// Throws ContentError naming the file, object path and field on bad content.
class SceneLoader {
  public:
    explicit SceneLoader(std::filesystem::path assetsDir);

    // Fills an empty scene from assets/scenes/<name>.json; the caller then wakes it.
    void loadScene(Scene& scene, const std::string& name);
    // Fills a scene from a JSON document (tests, tools). `file` names it in messages.
    void loadSceneJson(Scene& scene, const nlohmann::json& doc, const std::string& file);
    // The scene's copy of template `name`, loaded from assets/templates/<name>.json on first use.
    Object* loadTemplate(Scene& scene, const std::string& name);
    // Adds template `name` to the scene from a JSON document (tests, tools). `file` names it in messages.
    Object* loadTemplateDocument(Scene& scene, const std::string& name, const nlohmann::json& doc,
                                 const std::string& file);

    // Parsed once per process and kept (until forgotten).
    static const nlohmann::json& readJson(const std::filesystem::path& file);
    // Drops the parsed copy of `file`; the next readJson parses it again.
    static void forget(const std::filesystem::path& file);
    // Starts reading and parsing `file` on a thread of its own, so the work overlaps other start-up
    // work (opening the window); readJson then takes the result, or its error, as if it had parsed it.
    static void prefetch(const std::filesystem::path& file);

  private:
    std::filesystem::path assetsDir_;
};

}  // namespace eng
