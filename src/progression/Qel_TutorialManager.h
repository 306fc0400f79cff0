#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"

class Qel_DayliReward;
class Qel_GameManager;
class Qel_Main_Game;
class Qel_MapManager;
class Qel_PathManager;

// The tutorial's message box: shows a text after a delay, pauses a battle scene while it is shown,
// and carries this scene's tutorial step and its list of tutorial objects. On top of it run the two
// scripts of the tutorial: the guided first match (scene "Tutorial") and the tour of the menu.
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
    bool inGuidedMatch() const;
    void GuidedClose();
    void GuidedFrame();
    void TourClose();
    void Highlight(size_t button);
    void RouteTo(eng::Vec2 mapPoint);
    float playerDistance(const eng::Object& to) const;

    // The match manager includes this header, so its partners are held by their common base.
    Qel_GameManager* match() const;
    Qel_PathManager* finder() const;
    Qel_MapManager* map() const;
    eng::Ref<eng::Object> player_;
    eng::Ref<eng::Component> match_, finder_, map_;
    // The menu's partners: its controller and the daily-reward calendar.
    eng::Ref<Qel_Main_Game> menu_;
    eng::Ref<Qel_DayliReward> calendar_;
};
