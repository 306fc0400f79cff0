/*
 * Connects the fighter to the match, the profile record and the tutorial box through free
 * functions, so callers need not know where each value is stored. Match calls go through
 * manager(), which finds the scene's board once and caches it in the per-scene LocalMatch; when
 * there is no board, the weapon list and the death flag come from that same record. HeldBoard adds
 * a second cache on the caller's side for reads made every frame. Profile calls go straight to
 * Qel_GlobalData, and tutorial calls do nothing when no box is found.
 */
#include "player/MatchLink.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "player/MatchBoard.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "profile/MissionKinds.h"

// The scene's match, found once and held. A scene without one (tests, the sandbox, the range) keeps its
// lying weapons and the game-over flag in a small local record instead.
namespace {
struct LocalMatch : eng::SceneSystem {
    explicit LocalMatch(eng::Scene&) {}
    eng::Ref<eng::Component> holder;  // the component that is the board, to know it is still there
    // Usable only while holder is live: a plain pointer cannot tell that its component has been
    // destroyed.
    MatchBoard* board = nullptr;
    std::vector<eng::Ref<eng::Object>> weapons;
    bool playerDead = false;
};
MatchBoard* manager(eng::Scene& scene) {
    auto& local = scene.system<LocalMatch>();
    // Held while it stays in the scene; a scene that has none yet is searched again, since items may
    // come to life before the manager does.
    if (!local.holder || !local.holder->object().activeInScene()) {
        local.board = scene.findComponent<MatchBoard>();
        // MatchBoard is not itself a component, so the cast crosses to the component side of the
        // same object. It gives null when no board was found, which makes the next call search
        // again.
        local.holder = dynamic_cast<eng::Component*>(local.board);
    }
    return local.holder ? local.board : nullptr;
}
Qel_TutorialManager* tutorialBox(eng::Scene& scene) {
    // The box named by the match comes first; the scene is searched only when there is no match or
    // its box is unset.
    if (auto* gm = manager(scene); gm && gm->tManager) return gm->tManager.get();
    return scene.findComponent<Qel_TutorialManager>();
}
}  // namespace

namespace player::match {
MatchBoard* board(eng::Scene& scene) { return manager(scene); }
bool isPlayerDead(eng::Scene& scene) {
    if (auto* gm = manager(scene)) return gm->isPlayerDead;
    return scene.system<LocalMatch>().playerDead;
}
MatchBoard* HeldBoard::get(eng::Scene& scene) {
    // While the holder stays active in the scene this skips the lookup of the scene system;
    // otherwise it asks manager() again, on each call until a board turns up.
    if (!holder_ || !holder_->object().activeInScene()) {
        board_ = manager(scene);
        holder_ = board_ ? dynamic_cast<eng::Component*>(board_) : nullptr;
    }
    return holder_ ? board_ : nullptr;
}
bool HeldBoard::isPlayerDead(eng::Scene& scene) {
    if (auto* gm = get(scene)) return gm->isPlayerDead;
    // Qualified because the member of the same name hides the free function.
    return player::match::isPlayerDead(scene);
}
// Returns the live list, not a copy, so changes made through the pointer are changes to the
// match's own list.
std::vector<eng::Ref<eng::Object>>* allWeapons(eng::Scene& scene) {
    if (auto* gm = manager(scene)) return &gm->AllWeapons;
    return &scene.system<LocalMatch>().weapons;
}
void removeWeapon(eng::Scene& scene, const eng::Object& item) {
    // Matches by address and drops each entry for the item, duplicates included. It shifts the
    // list, so do not call it while looping over allWeapons().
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
        // Calling an empty std::function throws, so a board that has not filled in the call is
        // skipped; the count has already gone down by then.
        if (gm->reportDeath) gm->reportDeath(flag, nickname);
    }
}
// With a board, ending the match is left to its endMatch call; the local flag is set only without
// one, and isPlayerDead() then reads it back.
void gameOver(eng::Scene& scene) {
    if (auto* gm = manager(scene)) {
        if (gm->endMatch) gm->endMatch();
    }
    else scene.system<LocalMatch>().playerDead = true;
}
}  // namespace player::match

namespace player::profile {
std::string nickname() { return Qel_GlobalData::Nickname; }
std::string nameFlag() { return Qel_GlobalData::nameFlag; }
int selectedSkin() { return Qel_GlobalData::SelectedSkin; }
int levelPlayer() { return Qel_GlobalData::LevelPlayer; }
// An index outside 0 to missions::Count - 1 reads as 0 instead of reaching past the counters.
int missionValue(int index) { return index >= 0 && index < missions::Count ? Qel_GlobalData::MissionValue[index] : 0; }
void setMissionValue(int index, int value) { Qel_GlobalData::Write(Qel_GlobalData::MissionValue, index, value); }
void addMissionValue(int index, int amount) { Qel_GlobalData::Add(Qel_GlobalData::MissionValue, index, amount); }
}  // namespace player::profile

namespace player::tutorial {
Qel_TutorialManager* box(eng::Scene& scene) { return tutorialBox(scene); }
void showMessage(eng::Scene& scene, const std::string& text, float delay) {
    if (auto* box = tutorialBox(scene)) box->ShowMessage(text, delay);
}
void showObject(eng::Scene& scene, int index) {
    // A missing box, an index out of range or an empty slot is passed over quietly.
    if (auto* box = tutorialBox(scene); box && index >= 0 && index < static_cast<int>(box->OtherObj.size()) && box->OtherObj[index])
        box->OtherObj[index]->setActive(true);
}
}  // namespace player::tutorial
