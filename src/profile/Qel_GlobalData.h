#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "profile/MissionKinds.h"
#include "profile/ChestKinds.h"

// The player's profile: one record for the whole process, read directly by every scene. The
// persistent store keeps it between launches; whoever changes a stored field writes it through
// Write, which stores its key at once (there is no save step).
class Qel_GlobalData {
public:
    // The record's fields. Their fresh values and stored keys are the profile table in
    // Qel_GlobalData.cpp, which load, reset, the writes below and the dump all use.
    static inline int isFirstStart{};
    static inline int isGetMission{};
    static inline bool isFirstGame{};
    static inline std::string Nickname;
    static inline std::string nameFlag;
    static inline int SelectedSkin{};
    static inline std::array<int, 7> isOpenedAvatars{};
    static inline std::array<int, 10> isOpenedSkins{};
    static inline int Coin{};
    static inline int Diamond{};
    static inline int LevelPlayer{};
    static inline float ExpPlayer{};
    static inline int LeadboardKills{};
    static inline int isReadyShowLevelUp{};
    static inline bool isLoading{};
    static inline std::vector<int> SelectedActiveMission;
    static inline int CountDayliStars{};
    static inline int CountWeekStars{};
    static inline std::array<int, missions::Count> MissionValue{};
    static inline std::array<int, 5> isCompliteMission{};
    static inline std::array<int, chests::kKinds> ChestCount{};
    static inline std::array<int, chests::kKinds> isOpenedChest{};
    static inline int SessionCount{};
    static inline int RoundCount{};
    static inline int TutorialStage{};
    static inline int Tutorial_step{};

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
    // The fresh value of each stored field, by its key.
    static nlohmann::json StoredFreshValues();
    // Adds the "profile" section to the engine's state dump.
    static void RegisterDumpSection();

    // Sets a field of the record and writes its stored key at once (a field that is not stored is
    // only set). An entry of a stored array goes under its composed key; an index outside the array
    // does nothing. A mission counter also writes "Mission <index>: <value>" to the log.
    static void Write(int& field, int value);
    static void Write(float& field, float value);
    static void Write(std::string& field, std::string value);
    template <size_t N>
    static void Write(std::array<int, N>& field, int index, int value) {
        WriteEntry(field.data(), N, index, value);
    }

    // Adds to a count (coins, gems, stars, kills, counters) and writes it like Write; the sum stops at
    // the int limits instead of wrapping round.
    static void Add(int& field, int amount);
    template <size_t N>
    static void Add(std::array<int, N>& field, int index, int amount) {
        if (index >= 0 && static_cast<size_t>(index) < N)
            Write(field, index, Sum(field[static_cast<size_t>(index)], amount));
    }
    static int Sum(int a, int b);

    // Every write made while one lives goes to the store as one commit, so a kill leaves the state
    // before the player's operation or after it, never half of it. Scopes nest (the outermost
    // commits); without a store it does nothing.
    class Transaction {
      public:
        Transaction();

      private:
        std::optional<eng::KeyValueStore::Transaction> scope_;
    };

    // Composed key of an array element: base name followed directly by the index ("MissionValue12").
    static std::string Key(std::string_view base, int index);
    static void SaveInt(std::string_view key, int value);
    static void SaveFloat(std::string_view key, float value);
    static void SaveText(std::string_view key, std::string_view value);

    // Match-end experience: 1.2 below level 5, else 0.1 + 0.01 per kill; at most one level per match.
    // Writes "ExpPlayer" always, "LevelPlayer" and "isReadyShowLevelUp" on a level-up. True on a level-up.
    static bool AddMatchExperience(int kills);

private:
    static void WriteEntry(int* first, size_t count, int index, int value);
};
