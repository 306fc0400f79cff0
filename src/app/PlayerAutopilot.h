#pragma once
#include <string>
#include <vector>

#include "match/Qel_GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "player/PlayerDesktopControls.h"

class Qel_PathManager;
class Qel_TutorialManager;
class Qel_PlayerController;
class Qel_VirtualJoystick;
class PlayerHudLink;

// The `--autoplay` pilot plays a match the way a player would, through the same sticks and buttons:
// it fights what it meets (guns at range, fists and bats up close), heals when nobody is near, takes
// weapons, ammunition, armour and kits lying in its area, goes into the area's house for its loot,
// and then sets a target on the navigator and follows the route to the next area, leaving at once an
// area that is closed or about to close. It keeps a short record of its match (areas, houses, bots
// met, kits used) in its fields, so a dump shows how the match went.
//
// It picks its fights as a careful player does: it runs for an exit when it is low on health, bare-
// handed against a gun or outnumbered, and leaves alone an enemy its shots have not touched for a
// while (a crouching one is under them).
class PlayerAutopilot : public eng::Component, public player::FighterInput {
    ENG_COMPONENT(PlayerAutopilot)
public:
    static void describe(eng::TypeBuilder<PlayerAutopilot>& b);
    float SightRange = 15;    // enemies this close on about its floor are fought
    float KeepDistance = 3;   // with a gun it backs off from an enemy this close
    float CloseIn = 8;        // with a gun it walks up to an enemy farther than this
    float HealBelow = 70;     // heals under this health when nobody is in sight
    float FleeBelow = 35;     // with a kit left, runs from a fight under this health
    float StayAtMost = 40;    // seconds in one area before heading on, whatever is left there
    float ItemReach = 25;     // items farther than this are left lying
    float ReadFor = 1.5f;     // seconds a tutorial message stays up before the pilot closes it
    int Outnumbered = 3;      // this many enemies close by and hurt: it runs
    float GiveUpFight = 8;    // seconds of shooting an enemy without hurting it before leaving it be

    // The record of the match.
    std::vector<std::string> AreasVisited;
    int HousesEntered = 0;
    int BotsMet = 0;
    int Heals = 0;
    int Escapes = 0;  // fights it ran from through an exit

    void awake() override;
    void start() override;
    void poll() override;

private:
    enum class Plan { Fight, Heal, Loot, House, Travel };

    void Arrive();
    eng::Object* NearestEnemy(float& dx, float& dy) const;
    int EnemiesNear(float range) const;
    bool ShouldRun(const eng::Object& enemy, float dx, float dy, bool armed) const;
    eng::Object* EscapeExit(int away);
    void GoThrough(eng::Object& exit);
    void WatchProgress(const eng::Object* enemy, float dt);
    eng::Object* NearestItem(bool weaponsOnly) const;
    bool Wanted(const eng::Object& item) const;
    bool PlaceClosing() const;
    eng::Object* RouteExit();
    void PickTarget();
    void Fight(float dx, float dy);
    void Walk(int dir);
    void Stop();
    void Hands(bool fire, int dir);
    void KeepHandsReady(bool safe);
    void Unstick(float dt);
    void Press(eng::Object* button);
    void JumpNow();
    // The guided match: close each message once read, press what the script offers and heal when the
    // heal pointer asks. True while a message holds it.
    bool FollowTutorial();

    Qel_PlayerController* pc_ = nullptr;
    PlayerHudLink* hud_ = nullptr;
    eng::Ref<Qel_GameManager> gm_;
    Qel_PathManager* paths_ = nullptr;
    Qel_VirtualJoystick* moveStick_ = nullptr;
    Qel_VirtualJoystick* attackStick_ = nullptr;
    player::StickDriver move_, attack_;

    std::string place_;                             // the place the pilot is in
    eng::Ref<eng::Object> placeObj_;
    float placeTime_ = 0;
    std::vector<eng::Ref<eng::Object>> pickups_;     // ammunition, kits and armour lying in this place
    eng::Ref<eng::Object> door_;                      // the house door of this area, if any
    // Objects remembered by reference, not by address: a new item or fighter made where a destroyed
    // one lay is a different object.
    class Remembered {
      public:
        bool contains(const eng::Object* o) const;
        bool insert(const eng::Object* o);  // true when it was not remembered yet
        void clear() { refs_.clear(); }

      private:
        std::vector<eng::Ref<eng::Object>> refs_;
    };
    Remembered housesDone_;
    Remembered ignored_;  // items given up in this place
    eng::Ref<eng::Object> goal_;
    float goalTime_ = 0;
    Remembered botsSeen_;
    std::string outside_;                             // the area a house stands in
    std::string cameFrom_;                            // the place it came from into this one
    int walkDir_ = -1;
    bool walking_ = false;
    float stuckTime_ = 0, stretchTime_ = 0, lastX_ = 0, turnTime_ = 0, jumpPause_ = 0;
    float lastHealth_ = 0, hitAgo_ = 100;
    eng::Ref<Qel_TutorialManager> box_;  // the scene's message box, when it has one
    float readTime_ = 0, stillTime_ = 0;
    bool healAsked_ = false;  // the heal pointer showed: stand still and heal until the button goes
    int lastKits_ = 0;
    eng::Ref<eng::Object> escape_;                    // the exit it runs for, while running
    const eng::Object* watched_ = nullptr;            // the enemy it fights, and how that fight goes
    float watchedHealth_ = 0, noProgress_ = 0;
    Remembered leftAlone_;                            // enemies its shots cannot reach, in this place
};

namespace player {
// Adds the pilot to the scene's fighter (the app calls this after a scene loads under --autoplay).
// False when the scene has no fighter.
bool attachAutopilot(eng::Scene& scene);
}  // namespace player
