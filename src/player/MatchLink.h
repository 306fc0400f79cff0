#pragma once
#include <string>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/core/Ref.h"

namespace eng {
class Component;
class Object;
class Scene;
}  // namespace eng
class Qel_TutorialManager;

// What the fighter reads and calls on the match manager, the profile record and the tutorial box.
// Kept in one place so the fighter's code does not depend on how those are laid out.
struct MatchBoard;

namespace player::match {
// The scene's match as the fighter reads it; null when the scene has no match manager.
MatchBoard* board(eng::Scene& scene);
bool isPlayerDead(eng::Scene& scene);
// The match's list of weapon items lying in the world (null when the scene has no match manager).
std::vector<eng::Ref<eng::Object>>* allWeapons(eng::Scene& scene);
void removeWeapon(eng::Scene& scene, const eng::Object& item);
// The first flag of the match's flag list whose picture name is `name`; empty when none matches.
eng::Picture flag(eng::Scene& scene, const std::string& name);
// The player's death as the match sees it: one fighter fewer, and the kill feed entry.
void playerDied(eng::Scene& scene, const eng::Picture& flag, const std::string& nickname);
void gameOver(eng::Scene& scene);

// The match kept by a fighter that reads it every frame: the same board as board() gives, held
// while it stays in the scene, so the frame does not look it up through the scene.
class HeldBoard {
  public:
    MatchBoard* get(eng::Scene& scene);
    bool isPlayerDead(eng::Scene& scene);

  private:
    eng::Ref<eng::Component> holder_;
    MatchBoard* board_ = nullptr;
};
}  // namespace player::match

namespace player::profile {
std::string nickname();
std::string nameFlag();
int selectedSkin();
int levelPlayer();
int missionValue(int index);
// Sets a mission counter, stores it under "MissionValue<index>" and writes "Mission <index>: <value>".
void setMissionValue(int index, int value);
// Adds to a mission counter and stores it; the count stops at the int limit.
void addMissionValue(int index, int amount);
}  // namespace player::profile

namespace player::tutorial {
Qel_TutorialManager* box(eng::Scene& scene);  // null when the scene has none
void showMessage(eng::Scene& scene, const std::string& text, float delay);
void showObject(eng::Scene& scene, int index);
}  // namespace player::tutorial
