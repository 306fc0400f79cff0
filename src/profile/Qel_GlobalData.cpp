#include "profile/Qel_GlobalData.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/store/KeyValueStore.h"

namespace {

eng::KeyValueStore* store() {
    auto& e = eng::engine();
    return e.hasStore() ? &e.store() : nullptr;
}

// Each read keeps the field's value when the key is missing or holds another type.
void readInt(const eng::KeyValueStore& s, std::string_view key, int& field) {
    if (s.has(key)) field = s.getInt(key, field);
}
void readFloat(const eng::KeyValueStore& s, std::string_view key, float& field) {
    if (s.has(key)) field = s.getFloat(key, field);
}
void readText(const eng::KeyValueStore& s, std::string_view key, std::string& field) {
    if (s.has(key)) field = s.getText(key, field);
}
template <size_t N>
void readArray(const eng::KeyValueStore& s, std::string_view base, std::array<int, N>& values) {
    for (size_t i = 0; i < N; ++i) readInt(s, Qel_GlobalData::Key(base, static_cast<int>(i)), values[i]);
}

template <class C>
nlohmann::json list(const C& c) {
    return nlohmann::json(std::vector<typename C::value_type>(c.begin(), c.end()));
}

}  // namespace

std::string Qel_GlobalData::Key(std::string_view base, int index) {
    return std::string(base) + std::to_string(index);
}

void Qel_GlobalData::SaveInt(std::string_view key, int value) {
    if (auto* s = store()) s->setInt(key, value);
}
void Qel_GlobalData::SaveFloat(std::string_view key, float value) {
    if (auto* s = store()) s->setFloat(key, value);
}
void Qel_GlobalData::SaveText(std::string_view key, std::string_view value) {
    if (auto* s = store()) s->setText(key, value);
}
void Qel_GlobalData::SaveMissionValue(int index) {
    if (index < 0 || index >= static_cast<int>(MissionValue.size())) return;
    SaveInt(Key("MissionValue", index), MissionValue[index]);
}

void Qel_GlobalData::LoadProfile() { LoadProfile(LoadTargets{}); }

void Qel_GlobalData::LoadProfile(const LoadTargets& t) {
    auto* sp = store();
    if (!sp) return;
    const auto& s = *sp;
    readInt(s, "SessionCount", SessionCount);
    readInt(s, "isReadyShowLevelUp", isReadyShowLevelUp);
    if (t.savedDate) {
        readInt(s, "Day", (*t.savedDate)[0]);
        readInt(s, "Month", (*t.savedDate)[1]);
        readInt(s, "Year", (*t.savedDate)[2]);
    }
    readText(s, "Nickname", Nickname);
    readText(s, "NumberFlag", nameFlag);
    readInt(s, "Coin", Coin);
    readInt(s, "Diamond", Diamond);
    readInt(s, "LevelPlayer", LevelPlayer);
    readFloat(s, "ExpPlayer", ExpPlayer);
    if (t.avatarSelectedNumber) readInt(s, "avatarSelectedNumber", *t.avatarSelectedNumber);
    readInt(s, "SelectedSkin", SelectedSkin);
    readInt(s, "LeadboardKills", LeadboardKills);
    readInt(s, "TutorialStage", TutorialStage);
    readInt(s, "Tutorial_step", Tutorial_step);
    readArray(s, "isOpenedAvatars", isOpenedAvatars);
    readArray(s, "isOpenedSkins", isOpenedSkins);
    if (t.openedDays) readArray(s, "OpenedDays", *t.openedDays);
    readArray(s, "ChestCount", ChestCount);
    readArray(s, "isOpenedChest", isOpenedChest);
    readInt(s, "CountDayliStars", CountDayliStars);
    readInt(s, "CountWeekStars", CountWeekStars);
    readInt(s, "isGetMission", isGetMission);
    readArray(s, "MissionValue", MissionValue);
    readArray(s, "isCompliteMission", isCompliteMission);
}

void Qel_GlobalData::ResetToDefaults() {
    isFirstStart = 1;
    isGetMission = 0;
    isFirstGame = true;
    Nickname = "Player";
    nameFlag = "us";
    SelectedSkin = -1;
    isOpenedAvatars = {1, 1, 1, 0, 0, 0, 0};
    isOpenedSkins = {};
    Coin = 100;
    Diamond = 0;
    LevelPlayer = 1;
    ExpPlayer = 0.0f;
    LeadboardKills = 0;
    isReadyShowLevelUp = 0;
    isLoading = false;
    SelectedActiveMission = {-1, -1, -1, -1, -1};
    CountDayliStars = 0;
    CountWeekStars = 0;
    MissionValue = {};
    isCompliteMission = {};
    ChestCount = {1, 1, 0, 0, 0};
    isOpenedChest = {};
    SessionCount = 0;
    RoundCount = 0;
    TutorialStage = 0;
    Tutorial_step = 0;
}

nlohmann::json Qel_GlobalData::ToJson() {
    return {
        {"isFirstStart", isFirstStart},
        {"isGetMission", isGetMission},
        {"isFirstGame", isFirstGame},
        {"Nickname", Nickname},
        {"nameFlag", nameFlag},
        {"SelectedSkin", SelectedSkin},
        {"isOpenedAvatars", list(isOpenedAvatars)},
        {"isOpenedSkins", list(isOpenedSkins)},
        {"Coin", Coin},
        {"Diamond", Diamond},
        {"LevelPlayer", LevelPlayer},
        {"ExpPlayer", eng::dumpNumber(ExpPlayer)},
        {"LeadboardKills", LeadboardKills},
        {"isReadyShowLevelUp", isReadyShowLevelUp},
        {"isLoading", isLoading},
        {"SelectedActiveMission", list(SelectedActiveMission)},
        {"CountDayliStars", CountDayliStars},
        {"CountWeekStars", CountWeekStars},
        {"MissionValue", list(MissionValue)},
        {"isCompliteMission", list(isCompliteMission)},
        {"ChestCount", list(ChestCount)},
        {"isOpenedChest", list(isOpenedChest)},
        {"SessionCount", SessionCount},
        {"RoundCount", RoundCount},
        {"TutorialStage", TutorialStage},
        {"Tutorial_step", Tutorial_step},
    };
}

void Qel_GlobalData::RegisterDumpSection() {
    eng::engine().dumpSections["profile"] = [] { return ToJson(); };
}

// The dump shows the profile in every run of the binary and the tests.
[[maybe_unused]] static const bool profileDumpRegistered = [] {
    Qel_GlobalData::RegisterDumpSection();
    return true;
}();

bool Qel_GlobalData::AddMatchExperience(int kills) {
    if (LevelPlayer <= 4) ExpPlayer += 1.2f;
    else ExpPlayer += static_cast<float>(kills) * 0.01f + 0.1f;
    bool levelUp = ExpPlayer >= 1.0f;
    if (levelUp) {
        LevelPlayer += 1;
        isReadyShowLevelUp = 1;
        SaveInt("isReadyShowLevelUp", isReadyShowLevelUp);
        ExpPlayer -= 1.0f;
        SaveInt("LevelPlayer", LevelPlayer);
    }
    SaveFloat("ExpPlayer", ExpPlayer);
    return levelUp;
}
