#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialScript.h"

// The tutorial's message box: shows a text after a delay, pauses a battle scene while it is shown,
// and carries this scene's tutorial step and its list of tutorial objects. On top of it runs the script
// registered for its scene (tutorial/TutorialScript.h): the guided first match or the tour of the menu.
class Qel_TutorialManager : public eng::Component {
    ENG_COMPONENT(Qel_TutorialManager)
public:
    static void describe(eng::TypeBuilder<Qel_TutorialManager>& b);

    eng::Ref<eng::Text> TutorialText;
    eng::Ref<eng::Object> TutorialObj;
    std::vector<eng::Ref<eng::Object>> OtherObj;
    int step = 0;
    // Tutorial objects that only exist once the scene runs (the fighter puts its controls on screen
    // when it is created): entry i, when not empty, is the path that fills an empty OtherObj[i].
    std::vector<std::string> OtherObjPaths;

    void awake() override;
    void start() override;
    void update() override;

    void ShowMessage(std::string _text, float _delay);
    // Bound to the box's close button.
    void CloseTutorial();

    // Whether closing at the current step leaves the box up for the next text of the script.
    bool KeepsBoxOpen() const;
    // The script's action for this scene and step (the guided match and the menu tour).
    void RunScriptAction();

    // Tutorial object i, or none when the scene has no such entry.
    eng::Object* other(size_t i) const;

private:
    eng::Routine MessageCorountine(std::string text, float delay);
    std::unique_ptr<TutorialScript> script_;  // the script of this box's scene, made when it wakes
};
