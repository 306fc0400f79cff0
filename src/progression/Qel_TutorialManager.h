#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"

// The tutorial's message box: shows a text after a delay, pauses a battle scene while it is shown,
// and carries this scene's tutorial step and its list of tutorial objects.
class Qel_TutorialManager : public eng::Component {
    ENG_COMPONENT(Qel_TutorialManager)
public:
    static void describe(eng::TypeBuilder<Qel_TutorialManager>& b);

    eng::Ref<eng::Text> TutorialText;
    eng::Ref<eng::Object> TutorialObj;
    std::vector<eng::Ref<eng::Object>> OtherObj;
    int step = 0;

    void ShowMessage(std::string _text, float _delay);
    // Bound to the box's close button.
    void CloseTutorial();

    // Whether closing at the current step leaves the box up for the next text of the script.
    bool KeepsBoxOpen() const;
    // The script's action for this scene and step (the guided match and the menu tour).
    void RunScriptAction();

private:
    eng::Routine MessageCorountine(std::string text, float delay);
};
