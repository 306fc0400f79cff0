// The match manager's travel between areas and into houses, behind the black fade.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "navigation/Qel_CameraManager.h"
#include "match/Qel_GameManager.h"
#include "navigation/Qel_MapManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "platform/ui/TextCatalog.h"

namespace {

constexpr float kTravelFadeSeconds = 0.5f;
constexpr float kHouseStepBack = 5.0f;  // inside a house the player starts this far left of the door
constexpr const char* kHouseName = "house";

void setActive(const eng::Ref<eng::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// The x of a wall's face towards the room: its own x moved by half its width towards `inward`.
std::optional<float> wallFace(const eng::Object* wall, float inward) {
    if (!wall) return std::nullopt;
    float half = 0;
    if (auto* box = wall->getComponent<eng::BoxCollider2D>()) half = box->size.x * std::abs(wall->lossyScale().x) / 2;
    return wall->position().x + inward * half;
}

// The room's walls, when the house has both: the camera then keeps the view inside the room.
std::optional<std::array<float, 2>> roomOf(const eng::Object& house) {
    auto left = wallFace(house.findChild("WallLeft"), 1);
    auto right = wallFace(house.findChild("WallRight"), -1);
    if (!left || !right || *right <= *left) return std::nullopt;
    return std::array<float, 2>{*left, *right};
}

}  // namespace

void Qel_GameManager::Travel(std::string nameCase) {
    if (isTravel) return;
    auto to = std::find_if(AllLevels.begin(), AllLevels.end(),
                           [&](const eng::Ref<eng::Object>& l) { return l && l->name() == nameCase; });
    if (to == AllLevels.end()) return;  // no area of that name: the scene's mistake
    startRoutine(TravelCorountine(currentLevels, *to));
    if (tutorial::at(tManager.get(), tutorial::NextPoint)) ClearDotPath();
}

void Qel_GameManager::TravelButtonDown() {
    Travel(NameLevelTrigger);
    if (tutorial::at(tManager.get(), tutorial::House)) {
        tManager->ShowMessage(eng::tr("tutorial.kill_him"), 1);
        tutorial::moveTo(tManager.get(), tutorial::PistolBot);
    }
}

void Qel_GameManager::TravelHouseButtonDown() {
    if (isTravel || !targetHouse) return;
    if (player) savePos = player->position().xy();
    startRoutine(TravelCorountine(currentLevels, targetHouse));
    if (tutorial::at(tManager.get(), tutorial::House)) ClearDotPath();
}

eng::Routine Qel_GameManager::TravelCorountine(eng::Ref<eng::Object> from, eng::Ref<eng::Object> to) {
    isTravel = true;
    if (BlackPanel) BlackPanel->play("Close");
    co_await eng::WaitSeconds{kTravelFadeSeconds};

    if (cManager) cManager->borders = {};
    if (BlackPanel) BlackPanel->play("Open");
    setActive(from, false);
    setActive(to, true);
    setActive(TravelButtonHouse, false);

    const bool house = to && to->name() == kHouseName;
    if (!house) {
        eng::Object* back = to && from ? to->findChild(from->name()) : nullptr;
        eng::Vec3 arrival{savePos.x, savePos.y, 0};
        if (back && back->child(0)) arrival = back->child(0)->position();
        if (player) player->setPosition(arrival);
        if (cManager) {
            cManager->room.reset();
            cManager->setEnabled(true);
        }
    } else {
        // The fighter's rig, or the fighter itself when it stands at the top of the scene.
        eng::Object* rig = player ? player->parent() : nullptr;
        if (!rig || rig == &scene().root()) rig = player.get();
        if (rig) {
            eng::Vec3 p = rig->position();
            rig->setPosition({p.x - kHouseStepBack, p.y, 0});
        }
        // A room with walls fills the view, whatever its shape; without them the view stays on the door.
        if (cManager) {
            cManager->room = to ? roomOf(*to) : std::nullopt;
            cManager->setEnabled(cManager->room.has_value());
            cManager->Settle();
        }
    }

    LevelIsCurrent = currentLevels = to;
    currentNameLevel = to ? to->name() : "";
    isTravel = false;
    setActive(TravelButton, false);
    if (!house) NewBorders();
    isHouse = house;
    RePosMap(currentNameLevel);

    if (tutorial::finished()) {
        SpawnBot(to.get(), eng::engine().random().range(1, 5));
    } else {
        if (tutorial::at(tManager.get(), tutorial::PistolBot) && tManager->OtherObj.size() > 2)
            setActive(tManager->OtherObj[2], true);
        if (tutorial::at(tManager.get(), tutorial::NextPoint) && tManager->OtherObj.size() > 7 && tManager->OtherObj[7])
            if (auto* finder = pManager.get()) finder->TargetVectorPos(tManager->OtherObj[7]->position().xy());
    }
}

// ---- Guidance arrows ----

void Qel_GameManager::GetArrowCurrentPath() {
    auto arrow = [&](size_t i, bool on) { setActive(ArrowsPath[i], on); };
    if (tutorial::notOverAt(tManager.get(), tutorial::NextPoint)) {
        arrow(1, true);
        return;
    }
    auto* finder = pManager.get();
    // The route's target mark on the map stands for the map's target icon: both show while a target is set.
    const bool targetSet = finder && finder->Target && finder->Target->activeSelf();
    eng::Object* exit = nullptr;
    if (targetSet && currentLevels)
        for (auto& box : finder->CurBox)
            if (box && box->name() != currentNameLevel)
                if (eng::Object* e = currentLevels->findChild(box->name())) exit = e;
    if (!exit || !cManager || !cManager->mainCam) {
        // No target, or no box of the route is reached through an exit of this place.
        for (size_t i = 0; i < ArrowsPath.size(); ++i) arrow(i, false);
        return;
    }
    const float x = exit->position().x;
    const float camX = cManager->mainCam->object().position().x;
    const float half = cManager->mainCam->halfWidth();
    if (x < camX - half) {
        arrow(0, true), arrow(1, false), arrow(2, false);
    } else if (x > camX + half) {
        arrow(1, true), arrow(0, false), arrow(2, false);
    } else {
        arrow(0, false), arrow(1, false), arrow(2, true);
        eng::Object* mark = ArrowsPath[2].get();
        if (!mark) return;
        if (tutorial::finished()) {
            mark->setPosition({x, mark->position().y, 0});
        } else if ((tutorial::at(tManager.get(), tutorial::HouseAhead) || tutorial::at(tManager.get(), tutorial::House)) &&
                   !tManager->OtherObj.empty() && tManager->OtherObj[0]) {
            mark->setPosition(tManager->OtherObj[0]->position());
        }
    }
}

void Qel_GameManager::ClearDotPath() {
    if (mManager) mManager->ClearDotPath();
    else if (auto* finder = pManager.get()) finder->AllClear();  // a scene with no map on screen
}
