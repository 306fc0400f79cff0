#pragma once
#include <functional>
#include <memory>
#include <string>

class Qel_TutorialManager;

// The script that runs on a scene's tutorial box: which closes leave the box up for the next text, what
// closing the box does at each step, and what the script watches every frame. The guided first match
// and the tour of the menu are the two scripts; each lives with the part of the game it guides and
// names the scene it runs in.
class TutorialScript {
public:
    virtual ~TutorialScript() = default;
    // Partners are found here, when the box starts.
    virtual void start(Qel_TutorialManager& box) {}
    virtual bool keepsBoxOpen(const Qel_TutorialManager& box) const = 0;
    virtual void onClose(Qel_TutorialManager& box) = 0;
    virtual void onFrame(Qel_TutorialManager& box) {}
};

namespace tutorial {

using ScriptMaker = std::function<std::unique_ptr<TutorialScript>()>;

// A script for the scene `sceneName`; an empty name makes it the script of every other scene.
// Called once per script when the program starts (see registerScript's uses).
bool registerScript(const std::string& sceneName, ScriptMaker make);
// A fresh script for this scene, or none when no script was registered for it or for every scene.
std::unique_ptr<TutorialScript> scriptFor(const std::string& sceneName);

}  // namespace tutorial
