#pragma once
#include <string_view>

// Every key the game keeps in the store, named once: code reads and writes them through these names.
// An array keeps one key an entry, the base name followed directly by the index ("MissionValue12",
// Qel_GlobalData::Key). `all` lists each key with its kind and its number of entries; a test holds it
// against the fixture of stored keys.
namespace keys {

// The profile record (Qel_GlobalData's table).
inline constexpr std::string_view SessionCount = "SessionCount";
inline constexpr std::string_view isReadyShowLevelUp = "isReadyShowLevelUp";
inline constexpr std::string_view Nickname = "Nickname";
inline constexpr std::string_view NumberFlag = "NumberFlag";
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view Diamond = "Diamond";
inline constexpr std::string_view LevelPlayer = "LevelPlayer";
inline constexpr std::string_view ExpPlayer = "ExpPlayer";
inline constexpr std::string_view SelectedSkin = "SelectedSkin";
inline constexpr std::string_view LeadboardKills = "LeadboardKills";
inline constexpr std::string_view TutorialStage = "TutorialStage";
inline constexpr std::string_view Tutorial_step = "Tutorial_step";
inline constexpr std::string_view isOpenedAvatars = "isOpenedAvatars";
inline constexpr std::string_view isOpenedSkins = "isOpenedSkins";
inline constexpr std::string_view isGetMission = "isGetMission";
inline constexpr std::string_view isCompliteMission = "isCompliteMission";
inline constexpr std::string_view MissionValue = "MissionValue";
inline constexpr std::string_view CountDayliStars = "CountDayliStars";
inline constexpr std::string_view CountWeekStars = "CountWeekStars";
inline constexpr std::string_view ChestCount = "ChestCount";
inline constexpr std::string_view isOpenedChest = "isOpenedChest";

// The menu's avatar choice.
inline constexpr std::string_view avatarSelectedNumber = "avatarSelectedNumber";

// The mission window: the day's missions and the dates of the mission day and the week.
inline constexpr std::string_view SelectedActiveMission = "SelectedActiveMission";
inline constexpr std::string_view YearMission = "YearMission";
inline constexpr std::string_view MouthMission = "MouthMission";
inline constexpr std::string_view DayMission = "DayMission";
inline constexpr std::string_view YearMissionWeek = "YearMissionWeek";
inline constexpr std::string_view MouthMissionWeek = "MouthMissionWeek";
inline constexpr std::string_view DayMissionWeek = "DayMissionWeek";

// The daily-reward calendar and its timed video reward.
inline constexpr std::string_view Day = "Day";
inline constexpr std::string_view Month = "Month";
inline constexpr std::string_view Year = "Year";
inline constexpr std::string_view OpenedDays = "OpenedDays";
inline constexpr std::string_view Hour = "Hour";
inline constexpr std::string_view Minute = "Minute";
inline constexpr std::string_view Second = "Second";
inline constexpr std::string_view DayReward = "DayReward";
inline constexpr std::string_view isAddTime = "isAddTime";
inline constexpr std::string_view isWaitRewarded = "isWaitRewarded";
inline constexpr std::string_view countReward = "countReward";

// The device's settings (the language's code; absent, the system's language).
inline constexpr std::string_view SoundEffects = "SoundEffects";
inline constexpr std::string_view Fullscreen = "Fullscreen";
inline constexpr std::string_view Language = "Language";

enum class Kind { Int, Float, Text };
struct StoredKey {
    std::string_view name;
    Kind kind;
    int entries;  // 1 for a single key, N for an array kept under N composed keys
};

inline constexpr StoredKey all[] = {
    {SessionCount, Kind::Int, 1},          {isReadyShowLevelUp, Kind::Int, 1},   {Nickname, Kind::Text, 1},
    {NumberFlag, Kind::Text, 1},           {Coin, Kind::Int, 1},                 {Diamond, Kind::Int, 1},
    {LevelPlayer, Kind::Int, 1},           {ExpPlayer, Kind::Float, 1},          {avatarSelectedNumber, Kind::Int, 1},
    {SelectedSkin, Kind::Int, 1},          {LeadboardKills, Kind::Int, 1},       {TutorialStage, Kind::Int, 1},
    {Tutorial_step, Kind::Int, 1},         {isOpenedAvatars, Kind::Int, 7},      {isOpenedSkins, Kind::Int, 10},
    {isGetMission, Kind::Int, 1},          {SelectedActiveMission, Kind::Int, 5}, {isCompliteMission, Kind::Int, 5},
    {MissionValue, Kind::Int, 14},         {CountDayliStars, Kind::Int, 1},      {CountWeekStars, Kind::Int, 1},
    {YearMission, Kind::Int, 1},           {MouthMission, Kind::Int, 1},         {DayMission, Kind::Int, 1},
    {YearMissionWeek, Kind::Int, 1},       {MouthMissionWeek, Kind::Int, 1},     {DayMissionWeek, Kind::Int, 1},
    {ChestCount, Kind::Int, 5},            {isOpenedChest, Kind::Int, 5},        {Day, Kind::Int, 1},
    {Month, Kind::Int, 1},                 {Year, Kind::Int, 1},                 {OpenedDays, Kind::Int, 7},
    {Hour, Kind::Int, 1},                  {Minute, Kind::Int, 1},               {Second, Kind::Int, 1},
    {DayReward, Kind::Int, 1},             {isAddTime, Kind::Int, 1},            {isWaitRewarded, Kind::Int, 1},
    {countReward, Kind::Int, 1},           {SoundEffects, Kind::Int, 1},         {Fullscreen, Kind::Int, 1},          {Language, Kind::Text, 1},
};

}  // namespace keys
