#include "progression/Qel_TutorialManager.h"

#include <cmath>
#include <limits>

#include "match/Qel_GameManager.h"
#include "menus/Qel_Main_Game.h"
#include "navigation/Qel_MapManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "progression/Qel_DayliReward.h"
#include "progression/TutorialGate.h"
#include "platform/ui/TextCatalog.h"

namespace {

constexpr const char* kGuidedScene = "Tutorial";
// Where the first route of the guided match leads: a point of the navigator map's plane, south-west
// of the landing, so the route runs through the house on to the pistol bot's area.
constexpr eng::Vec2 kFirstRoutePoint{-31.6f, -2.9f};
constexpr float kHouseNear = 4;
constexpr const char* kIntroduceYourself = "tutorial.introduce";
constexpr float kShotgunNear = 3;

void show(eng::Object* o) {
    if (o && !o->activeSelf()) o->setActive(true);
}

}  // namespace

void Qel_TutorialManager::describe(eng::TypeBuilder<Qel_TutorialManager>& b) {
    b.field("TutorialText", &Qel_TutorialManager::TutorialText)
        .field("TutorialObj", &Qel_TutorialManager::TutorialObj)
        .field("OtherObj", &Qel_TutorialManager::OtherObj)
        .field("step", &Qel_TutorialManager::step)
        .field("OtherObjPaths", &Qel_TutorialManager::OtherObjPaths)
        .operation("CloseTutorial", &Qel_TutorialManager::CloseTutorial);
}

void Qel_TutorialManager::start() {
    for (size_t i = 0; i < OtherObjPaths.size(); ++i) {
        if (OtherObjPaths[i].empty()) continue;
        if (OtherObj.size() <= i) OtherObj.resize(i + 1);
        if (!OtherObj[i]) OtherObj[i] = scene().find(OtherObjPaths[i]);
    }
    player_ = scene().findWithTag("Player");
    match_ = scene().findComponent<Qel_GameManager>();
    finder_ = scene().findComponent<Qel_PathManager>();
    map_ = scene().findComponent<Qel_MapManager>();
    menu_ = scene().findComponent<Qel_Main_Game>();
    calendar_ = scene().findComponent<Qel_DayliReward>();
}

Qel_GameManager* Qel_TutorialManager::match() const { return static_cast<Qel_GameManager*>(match_.get()); }
Qel_PathManager* Qel_TutorialManager::finder() const { return static_cast<Qel_PathManager*>(finder_.get()); }
Qel_MapManager* Qel_TutorialManager::map() const { return static_cast<Qel_MapManager*>(map_.get()); }

eng::Object* Qel_TutorialManager::other(size_t i) const { return i < OtherObj.size() ? OtherObj[i].get() : nullptr; }

void Qel_TutorialManager::ShowMessage(std::string _text, float _delay) {
    startRoutine(MessageCorountine(std::move(_text), _delay));
}

eng::Routine Qel_TutorialManager::MessageCorountine(std::string text, float delay) {
    co_await eng::WaitSeconds{delay};
    // The menu (build index 0) keeps running under the box; a battle pauses.
    if (scene().buildIndex() != 0) eng::engine().setTimeScale(0);
    if (TutorialObj) TutorialObj->setActive(true);
    if (TutorialText) TutorialText->text = text;
}

void Qel_TutorialManager::CloseTutorial() {
    eng::engine().setTimeScale(1);
    if (!KeepsBoxOpen() && TutorialObj) TutorialObj->setActive(false);
    RunScriptAction();
}

bool Qel_TutorialManager::KeepsBoxOpen() const {
    using namespace tutorial;
    if (scene().name() == kGuidedScene) return step == Landing || step == LookAround || step == RedZone;
    return touringMenu() && (step <= Improve || step == Shop);
}

bool Qel_TutorialManager::inGuidedMatch() const {
    return tutorial::guidedMatch() && scene().name() == kGuidedScene;
}

void Qel_TutorialManager::RunScriptAction() {
    if (!tutorial::guidedMatch()) return;
    if (scene().name() == kGuidedScene) GuidedClose();
    else TourClose();
}

// ---- The menu tour ----

void Qel_TutorialManager::TourClose() {
    using namespace tutorial;
    // Before the guided match the menu only points the way to Play.
    if (Qel_GlobalData::Tutorial_step == 0) {
        show(other(0));
        return;
    }
    if (!touringMenu()) return;
    switch (step) {
        case LevelReached:
            ShowMessage(eng::tr("tutorial.status"), 0.05f);
            step = Improve;
            break;
        case Improve:
            ShowMessage(eng::tr("tutorial.rewards"), 0.05f);
            step = OpenRewards;
            break;
        case OpenRewards:
            Highlight(1);
            break;
        case ShowTasks:
            Highlight(2);
            step = OpenTasks;
            break;
        case Shop:
            ShowMessage(eng::tr("tutorial.every_day"), 0.05f);
            step = Calendar;
            break;
        case Calendar: {
            auto* daily = calendar_.get();
            if (daily) show(daily->RewardWindow.get());
            step = Introduce;
            // The calendar introduces the nickname when its first day's reward is taken. A player who
            // took that reward on an earlier visit, or comes back on a later day, would wait for it in
            // vain: the introduction follows at once instead.
            const bool calendarSpeaks = daily && daily->countDay == 0 && daily->OpenedDays[0] == 0;
            if (!calendarSpeaks) ShowMessage(eng::tr(kIntroduceYourself), 0.5f);
            break;
        }
        case Introduce:
            if (auto* menu = menu_.get()) menu->OpenEditorCharaters("setting_screen");
            step = Ready;
            break;
        case Ready:
            Qel_GlobalData::Write(Qel_GlobalData::TutorialStage, 3);
            step = Ready + 1;
            break;
        default:
            break;  // step 4 waits for the player; 9 is past the end
    }
}

// The dimming layer goes over its siblings, then the button goes over the layer.
void Qel_TutorialManager::Highlight(size_t button) {
    if (eng::Object* layer = other(0)) {
        show(layer);
        layer->setAsLastSibling();
    }
    if (eng::Object* b = other(button)) b->setAsLastSibling();
}

// ---- The guided match ----

void Qel_TutorialManager::GuidedClose() {
    using namespace tutorial;
    switch (step) {
        case Landing:
            ShowMessage(eng::tr("tutorial.find_weapons"), 0.1f);
            step = LookAround;
            break;
        case LookAround:
            RouteTo(kFirstRoutePoint);
            ShowMessage(eng::tr("tutorial.house_nearby"), 0.25f);
            show(other(1));
            step = HouseAhead;
            break;
        case Heal:
            // The heal button and its pointer: the pointer is hidden in the fighter's own controls,
            // so it is shown together with the button.
            if (eng::Object* hint = other(5)) {
                show(hint->parent());
                show(hint);
            }
            if (auto* pc = player_ ? player_->getComponent<Qel_PlayerController>() : nullptr; pc && pc->Health == 100)
                pc->Health = 90;
            break;
        case RedZone:
            step = NextPoint;
            ShowMessage(eng::tr("tutorial.next_point"), 0.25f);
            if (eng::Object* point = other(7)) RouteTo(point->position().xy());
            if (eng::Object* barrier = other(6)) scene().destroy(*barrier);
            break;
        case ShotgunBot:
            step = Basics;
            break;
        case Basics:
            if (auto* gm = match()) gm->GameOver();
            Qel_GlobalData::Write(Qel_GlobalData::Tutorial_step, 1);
            break;
        default:
            break;  // steps 2, 3, 4 and 7 move on by what the player does
    }
}

void Qel_TutorialManager::update() {
    if (inGuidedMatch()) GuidedFrame();
}

void Qel_TutorialManager::GuidedFrame() {
    if (step == tutorial::HouseAhead) {
        eng::Object* house = other(0);
        if (house && playerDistance(*house) < kHouseNear) {
            ShowMessage(eng::tr("tutorial.house_nearby"), 0.25f);
            step = tutorial::House;
        }
    } else if (step == tutorial::NextPoint) {
        eng::Object* post = other(9);
        if (post && post->activeInScene() && playerDistance(*post) < kShotgunNear) {
            ShowMessage(eng::tr("tutorial.shotgun"), 0.25f);
            if (auto* m = map()) m->ClearDotPath();
            show(other(8));
            step = tutorial::ShotgunBot;
        }
    }
}

void Qel_TutorialManager::RouteTo(eng::Vec2 mapPoint) {
    if (auto* f = finder()) f->TargetVectorPos(mapPoint);
}

float Qel_TutorialManager::playerDistance(const eng::Object& to) const {
    if (!player_) return std::numeric_limits<float>::infinity();
    eng::Vec2 a = player_->position().xy(), b = to.position().xy();
    return std::hypot(a.x - b.x, a.y - b.y);
}

ENG_REGISTER(Qel_TutorialManager)
