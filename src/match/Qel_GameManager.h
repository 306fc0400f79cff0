#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

#include "match/BotPositions.h"
#include "player/MatchBoard.h"

class Qel_CameraManager;
class Qel_MapManager;
class Qel_PathManager;
class Qel_TutorialManager;

// The battle scene's match: where the player is, who is left, the kills, the clock and the zone. It
// sets the match up, drives the other match steps in a fixed order each frame, shows the kill feed,
// fakes deaths elsewhere on the island, runs slow motion, the menu buttons and the game over. What the
// fighter and the navigator read of it stands on its board (player/MatchBoard.h).
class Qel_GameManager : public eng::Component, public MatchBoard {
    ENG_COMPONENT(Qel_GameManager)
public:
    static void describe(eng::TypeBuilder<Qel_GameManager>& b);

    std::vector<eng::Ref<eng::Object>> AllBots;
    std::vector<eng::Ref<eng::Object>> AllLevels;
    std::vector<eng::Ref<eng::Object>> Loots;
    eng::Ref<eng::Object> BotObj;
    eng::Ref<eng::Animator> BlackPanel;
    eng::Ref<eng::Image> BluePanel;
    eng::Ref<eng::Text> CountKillsText;
    int CountWave = 0;
    int CountKill = 0;
    float SessionTime = 0;
    std::array<eng::Ref<eng::Object>, 3> ArrowsPath;
    eng::Ref<eng::Text> UiTimer;
    eng::Ref<eng::Text> GeneralCountPlayersText;
    eng::Ref<eng::Object> DeadInfoObj;
    eng::Ref<eng::Object> GameOverWindow;
    eng::Ref<eng::Object> SettingWindows;
    std::vector<eng::Ref<eng::Object>> AllHouses;
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::Text> CountKillsGameOver;
    eng::Ref<eng::Text> NumberTop;
    eng::Ref<eng::Text> RewardCoin;
    eng::Ref<eng::Object> VideoRewardedButton;
    std::string NameLevelTrigger;
    eng::Ref<eng::Object> targetHouse;
    eng::Ref<eng::Object> LevelIsCurrent;
    eng::Ref<eng::Object> currentLevels;
    eng::Ref<eng::Object> player;
    eng::Ref<Qel_CameraManager> cManager;
    eng::Vec2 savePos;
    eng::Ref<Qel_MapManager> mManager;
    eng::Ref<Qel_PathManager> pManager;
    bool isTravel = false;
    bool isHouse = false;
    bool isClosed = false;
    bool isSlowMotion = false;
    bool isFatic = false;
    bool isWinner = false;
    bool isRewarded = false;
    float minutes = 0;
    float seconds = 0;
    float secontToClosed = 0;
    float falseDeadTimer = 15;
    float timerFatic = 1;
    std::vector<eng::Ref<eng::Object>> objNextClosedZone;
    std::vector<std::string> nameClosedZone;
    int IsRewardedCoin = 0;
    std::array<std::string, 50> allNames;
    std::vector<eng::Ref<eng::Object>> isCloseBoxObj;
    // This frame's places of AllBots; whoever changes AllBots invalidates it.
    BotPositions botPositions;

    Qel_GameManager();

    // Services for the other parts of the match.
    void SpawnDeadInfo(eng::Picture flag, std::string nickName);
    void GameOver();
    void SpawnBot(eng::Object* curLevel, int count);
    void Travel(std::string nameCase);
    void TutorialCloseZone();
    void NewBorders();

    // Bound to the battle scene's controls.
    void Buttons(std::string name);
    void SlowMotion(float time);
    void TravelButtonDown();
    void TravelHouseButtonDown();
    void isRewardedVideoADS();

    void awake() override;
    void start() override;
    void update() override;

    // What a counter or the clock was last given, so a frame in which it reads the same formats nothing.
    struct Shown {
        long first = 0, second = 0;
        bool set = false;
        std::string text;
        bool holds(long a, long b, const std::string& now) const {
            return set && a == first && b == second && now == text;
        }
    };

private:
    void SpawnLoot();
    void FalseDeads();
    void WaveManager();
    void CloseZone(std::vector<eng::Ref<eng::Object>>& objZone);
    void FaticManager();
    void GetArrowCurrentPath();
    void HoldPlayerInHouse();
    void CleanUpBots();
    void VictoryCheck();
    void TutorialHealHint();
    void PayCoins(int coins);

    eng::Routine GameOverCorountine();
    eng::Routine DeadInfoCorountine();
    eng::Routine SlowMotionCorountine(float time);
    eng::Routine ButtonsCorountine(std::string name);
    eng::Routine TravelCorountine(eng::Ref<eng::Object> from, eng::Ref<eng::Object> to);
    void ClearDotPath();
    void RePosMap(const std::string& name);

    bool gameOverRunning_ = false;  // a game-over routine has begun (guards a second start)

    Shown playersShown_, killsShown_, clockShown_;

    struct Closing {
        std::vector<eng::Object*> objects;  // the boxes, then the clock, as last looked at
        std::vector<std::pair<bool, eng::Ref<eng::Animator>>> held;  // whether each had one, and it
        std::vector<eng::Animator*> now;
    };
    Closing closing_;
    const std::vector<eng::Animator*>& closingAnimators(const std::vector<eng::Ref<eng::Object>>& boxes,
                                                        eng::Object* clock);
};
