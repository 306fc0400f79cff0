#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The player's profile: one record for the whole process, read and written directly by every scene.
// The persistent store keeps it between launches; whoever changes a stored field writes its key at
// once through the Save... helpers below (there is no save step).
class Qel_GlobalData {
public:
    static inline int isFirstStart = 1;
    static inline int isGetMission = 0;
    static inline bool isFirstGame = true;
    static inline std::string Nickname = "Player";
    static inline std::string nameFlag = "us";
    static inline int SelectedSkin = -1;
    static inline std::array<int, 7> isOpenedAvatars{1, 1, 1, 0, 0, 0, 0};
    static inline std::array<int, 10> isOpenedSkins{};
    static inline int Coin = 100;
    static inline int Diamond = 0;
    static inline int LevelPlayer = 1;
    static inline float ExpPlayer = 0.0f;
    static inline int LeadboardKills = 0;
    static inline int isReadyShowLevelUp = 0;
    static inline bool isLoading = false;
    static inline std::vector<int> SelectedActiveMission{-1, -1, -1, -1, -1};
    static inline int CountDayliStars = 0;
    static inline int CountWeekStars = 0;
    static inline std::array<int, 14> MissionValue{};
    static inline std::array<int, 5> isCompliteMission{};
    static inline std::array<int, 5> ChestCount{1, 1, 0, 0, 0};
    static inline std::array<int, 5> isOpenedChest{};
    static inline int SessionCount = 0;
    static inline int RoundCount = 0;
    static inline int TutorialStage = 0;
    static inline int Tutorial_step = 0;

    // Where the profile load puts the values that belong to menu components (the daily-reward
    // window's saved date and opened days, the menu's avatar choice). Null targets are skipped.
    struct LoadTargets {
        std::array<int, 3>* savedDate = nullptr;     // day, month, year
        std::array<int, 7>* openedDays = nullptr;
        int* avatarSelectedNumber = nullptr;
    };

    // Copies every stored key that exists into the record, in the menu's order; a missing key leaves
    // its field as it is. Also run by the app before a match scene is started directly.
    static void LoadProfile();
    static void LoadProfile(const LoadTargets& targets);

    // Back to the values of a fresh process (tests, and the developer's erase-all).
    static void ResetToDefaults();

    // Every field, for the state dump.
    static nlohmann::json ToJson();
    // Adds the "profile" section to the engine's state dump.
    static void RegisterDumpSection();

    // Composed key of an array element: base name followed directly by the index ("MissionValue12").
    static std::string Key(std::string_view base, int index);
    static void SaveInt(std::string_view key, int value);
    static void SaveFloat(std::string_view key, float value);
    static void SaveText(std::string_view key, std::string_view value);
    // Stores MissionValue entry `index` under its composed key.
    static void SaveMissionValue(int index);

    // Match-end experience: 1.2 below level 5, else 0.1 + 0.01 per kill; at most one level per match.
    // Writes "ExpPlayer" always, "LevelPlayer" and "isReadyShowLevelUp" on a level-up. True on a level-up.
    static bool AddMatchExperience(int kills);
};
