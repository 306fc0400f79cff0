// The guided first match (scene "Tutorial"): what closing the tutorial box does at each step, and the
// two places the script watches for the player every frame. The other steps move on by what the
// player does, in the match, the fighter and the bots.
#include <cmath>
#include <limits>

#include "match/Qel_GameManager.h"
#include "navigation/Qel_MapManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextCatalog.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "tutorial/TutorialScript.h"

namespace {

constexpr const char* kGuidedScene = "Tutorial";
// Where the first route of the guided match leads: a point of the navigator map's plane, south-west
// of the landing, so the route runs through the house on to the pistol bot's area.
constexpr eng::Vec2 kFirstRoutePoint{-31.6f, -2.9f};
constexpr float kHouseNear = 4;
constexpr float kShotgunNear = 3;

void show(eng::Object* o) {
    if (o && !o->activeSelf()) o->setActive(true);
}

class GuidedMatchSteps : public TutorialScript {
public:
    void start(Qel_TutorialManager& box) override {
        eng::Scene& scene = box.scene();
        player_ = scene.findWithTag("Player");
        match_ = scene.findComponent<Qel_GameManager>();
        finder_ = scene.findComponent<Qel_PathManager>();
        map_ = scene.findComponent<Qel_MapManager>();
    }

    bool keepsBoxOpen(const Qel_TutorialManager& box) const override {
        using namespace tutorial;
        return box.step == Landing || box.step == LookAround || box.step == RedZone;
    }

    void onClose(Qel_TutorialManager& box) override {
        using namespace tutorial;
        if (!guidedMatch()) return;
        switch (box.step) {
            case Landing:
                box.ShowMessage(eng::tr("tutorial.find_weapons"), 0.1f);
                box.step = LookAround;
                break;
            case LookAround:
                RouteTo(kFirstRoutePoint);
                box.ShowMessage(eng::tr("tutorial.house_nearby"), 0.25f);
                show(box.other(1));
                box.step = HouseAhead;
                break;
            case Heal:
                // The heal button and its pointer: the pointer is hidden in the fighter's own controls,
                // so it is shown together with the button.
                if (eng::Object* hint = box.other(5)) {
                    show(hint->parent());
                    show(hint);
                }
                if (auto* pc = player_ ? player_->getComponent<Qel_PlayerController>() : nullptr; pc && pc->Health == 100)
                    pc->Health = 90;
                break;
            case RedZone:
                box.step = NextPoint;
                box.ShowMessage(eng::tr("tutorial.next_point"), 0.25f);
                if (eng::Object* point = box.other(7)) RouteTo(point->position().xy());
                if (eng::Object* barrier = box.other(6)) box.scene().destroy(*barrier);
                break;
            case ShotgunBot:
                box.step = Basics;
                break;
            case Basics:
                if (auto* gm = match_.get()) gm->GameOver();
                Qel_GlobalData::Write(Qel_GlobalData::Tutorial_step, 1);
                break;
            default:
                break;  // steps 2, 3, 4 and 7 move on by what the player does
        }
    }

    void onFrame(Qel_TutorialManager& box) override {
        if (!tutorial::guidedMatch()) return;
        if (box.step == tutorial::HouseAhead) {
            eng::Object* house = box.other(0);
            if (house && playerDistance(*house) < kHouseNear) {
                box.ShowMessage(eng::tr("tutorial.house_nearby"), 0.25f);
                box.step = tutorial::House;
            }
        } else if (box.step == tutorial::NextPoint) {
            eng::Object* post = box.other(9);
            if (post && post->activeInScene() && playerDistance(*post) < kShotgunNear) {
                box.ShowMessage(eng::tr("tutorial.shotgun"), 0.25f);
                if (auto* m = map_.get()) m->ClearDotPath();
                show(box.other(8));
                box.step = tutorial::ShotgunBot;
            }
        }
    }

private:
    void RouteTo(eng::Vec2 mapPoint) {
        if (auto* f = finder_.get()) f->TargetVectorPos(mapPoint);
    }
    float playerDistance(const eng::Object& to) const {
        if (!player_) return std::numeric_limits<float>::infinity();
        eng::Vec2 a = player_->position().xy(), b = to.position().xy();
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    eng::Ref<eng::Object> player_;
    eng::Ref<Qel_GameManager> match_;
    eng::Ref<Qel_PathManager> finder_;
    eng::Ref<Qel_MapManager> map_;
};

const bool registered = tutorial::registerScript(kGuidedScene, [] { return std::make_unique<GuidedMatchSteps>(); });

}  // namespace
