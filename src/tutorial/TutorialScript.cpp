/*
 * Keeps script makers by scene name and builds a new script on each request.
 */
#include "tutorial/TutorialScript.h"

#include <map>

namespace tutorial {
namespace {
std::map<std::string, ScriptMaker>& scripts() {
    // Built on first use, so makers can register during static initialisation of other files.
    static std::map<std::string, ScriptMaker> all;
    return all;
}
}  // namespace

bool registerScript(const std::string& sceneName, ScriptMaker make) {
    scripts()[sceneName] = std::move(make);
    return true;
}

std::unique_ptr<TutorialScript> scriptFor(const std::string& sceneName) {
    auto& all = scripts();
    auto it = all.find(sceneName);
    if (it == all.end()) it = all.find("");
    return it == all.end() ? nullptr : it->second();
}

}  // namespace tutorial
