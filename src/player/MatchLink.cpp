#include "player/MatchLink.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "match/Qel_GameManager.h"
#include "profile/Qel_GlobalData.h"
#include "progression/Qel_TutorialManager.h"

// The scene's match manager, found once and held. A scene without one (tests, the sandbox, the
// range) keeps its lying weapons and the game-over flag in a small local record instead.
namespace {
struct LocalMatch : eng::SceneSystem {
    explicit LocalMatch(eng::Scene&) {}
    eng::Ref<Qel_GameManager> manager;
    std::vector<eng::Ref<eng::Object>> weapons;
    bool playerDead = false;
};
Qel_GameManager* manager(eng::Scene& scene) {
    auto& local = scene.system<LocalMatch>();
    // Held while it stays in the scene; a scene that has none yet is searched again, since items may
    // come to life before the manager does.
    if (!local.manager || !local.manager->object().activeInScene())
        local.manager = scene.findComponent<Qel_GameManager>();
    return local.manager.get();
}
Qel_TutorialManager* tutorialBox(eng::Scene& scene) {
    if (auto* gm = manager(scene); gm && gm->tManager) return gm->tManager.get();
    return scene.findComponent<Qel_TutorialManager>();
}
}  // namespace

namespace player::match {
bool isPlayerDead(eng::Scene& scene) {
    if (auto* gm = manager(scene)) return gm->isPlayerDead;
    return scene.system<LocalMatch>().playerDead;
}
std::vector<eng::Ref<eng::Object>>* allWeapons(eng::Scene& scene) {
    if (auto* gm = manager(scene)) return &gm->AllWeapons;
    return &scene.system<LocalMatch>().weapons;
}
void removeWeapon(eng::Scene& scene, const eng::Object& item) {
    if (auto* list = allWeapons(scene)) std::erase_if(*list, [&](const eng::Ref<eng::Object>& r) { return r.get() == &item; });
}
eng::Picture flag(eng::Scene& scene, const std::string& name) {
    if (auto* gm = manager(scene))
        for (auto& f : gm->AllFlags)
            if (f.name == name) return f;
    return {};
}
void playerDied(eng::Scene& scene, const eng::Picture& flag, const std::string& nickname) {
    if (auto* gm = manager(scene)) {
        gm->GeneralCountPlayers -= 1;
        gm->SpawnDeadInfo(flag, nickname);
    }
}
void gameOver(eng::Scene& scene) {
    if (auto* gm = manager(scene)) gm->GameOver();
    else scene.system<LocalMatch>().playerDead = true;
}
}  // namespace player::match

namespace player::profile {
std::string nickname() { return Qel_GlobalData::Nickname; }
std::string nameFlag() { return Qel_GlobalData::nameFlag; }
int selectedSkin() { return Qel_GlobalData::SelectedSkin; }
int levelPlayer() { return Qel_GlobalData::LevelPlayer; }
int missionValue(int index) { return index >= 0 && index < 14 ? Qel_GlobalData::MissionValue[index] : 0; }
void setMissionValue(int index, int value) { Qel_GlobalData::Write(Qel_GlobalData::MissionValue, index, value); }
void addMissionValue(int index, int amount) { Qel_GlobalData::Add(Qel_GlobalData::MissionValue, index, amount); }
}  // namespace player::profile

namespace player::tutorial {
Qel_TutorialManager* box(eng::Scene& scene) { return tutorialBox(scene); }
void showMessage(eng::Scene& scene, const std::string& text, float delay) {
    if (auto* box = tutorialBox(scene)) box->ShowMessage(text, delay);
}
void showObject(eng::Scene& scene, int index) {
    if (auto* box = tutorialBox(scene); box && index >= 0 && index < static_cast<int>(box->OtherObj.size()) && box->OtherObj[index])
        box->OtherObj[index]->setActive(true);
}
}  // namespace player::tutorial
