#include "player/MatchLink.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

// Until the match manager and the profile record are part of the build, the fighter keeps to the
// values a fresh profile has and to a scene-local list of lying weapons.
namespace {
struct LocalMatch : eng::SceneSystem {
    explicit LocalMatch(eng::Scene&) {}
    std::vector<eng::Ref<eng::Object>> weapons;
    bool playerDead = false;
};
int storedInt(const char* key, int fallback) {
    auto& e = eng::engine();
    return e.hasStore() ? e.store().getInt(key, fallback) : fallback;
}
std::string storedText(const char* key, const char* fallback) {
    auto& e = eng::engine();
    return e.hasStore() ? e.store().getText(key, fallback) : fallback;
}
std::vector<int>& missions() {
    static std::vector<int> values(14, 0);
    return values;
}
}  // namespace

namespace player::match {
bool isPlayerDead(eng::Scene& scene) { return scene.system<LocalMatch>().playerDead; }
std::vector<eng::Ref<eng::Object>>* allWeapons(eng::Scene& scene) { return &scene.system<LocalMatch>().weapons; }
void removeWeapon(eng::Scene& scene, const eng::Object& item) {
    if (auto* list = allWeapons(scene)) std::erase_if(*list, [&](const eng::Ref<eng::Object>& r) { return r.get() == &item; });
}
eng::Picture flag(eng::Scene&, const std::string& name) { return eng::Picture{name}; }
void playerDied(eng::Scene&, const eng::Picture&, const std::string&) {}
void gameOver(eng::Scene& scene) { scene.system<LocalMatch>().playerDead = true; }
}  // namespace player::match

namespace player::profile {
std::string nickname() { return storedText("Nickname", "Player"); }
std::string nameFlag() { return storedText("NumberFlag", "us"); }
int selectedSkin() { return storedInt("SelectedSkin", -1); }
int tutorialStage() { return storedInt("TutorialStage", 0); }
int levelPlayer() { return storedInt("LevelPlayer", 1); }
int missionValue(int index) { return index >= 0 && index < 14 ? missions()[index] : 0; }
void setMissionValue(int index, int value) {
    if (index < 0 || index >= 14) return;
    missions()[index] = value;
    auto& e = eng::engine();
    if (e.hasStore()) e.store().setInt("MissionValue" + std::to_string(index), value);
    eng::log().write(fmt::format("Mission {}: {}", index, value));
}
}  // namespace player::profile

namespace player::tutorial {
int step(eng::Scene&) { return -1; }
void setStep(eng::Scene&, int) {}
void showMessage(eng::Scene&, const std::string&) {}
void showObject(eng::Scene&, int) {}
}  // namespace player::tutorial
