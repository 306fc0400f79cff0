/*
 * Ties each profile field to its stored key and fresh value in one table, and drives resetting,
 * loading, dumping and saving from it. The record takes its fresh values during static
 * initialisation; LoadProfile later lays the stored values over them. A change that must outlast
 * the run goes through Write, Add or WriteEntry, which set the field in memory and then find its
 * key by the field's address. A plain assignment changes memory alone. With no store, loading and
 * saving do nothing and the record lives in memory.
 */
#include "profile/Qel_GlobalData.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <span>
#include <type_traits>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "profile/StoredKeys.h"

namespace {

using G = Qel_GlobalData;

eng::KeyValueStore* store() {
    auto& e = eng::engine();
    return e.hasStore() ? &e.store() : nullptr;
}

// One field of the record: its name in the dump, its stored key (an array's entries add their
// index; none for a field that lives only while the process runs), the field itself with its kind,
// its fresh value, and the label of the log line a write of one of its entries makes.
using IntArray = std::span<int>;
using Member = std::variant<int*, float*, bool*, std::string*, IntArray, std::vector<int>*>;
using Value = std::variant<int, float, bool, std::string, std::vector<int>>;
// The kind held in fresh must match the member: int for int*, float for float*, a list for either
// sort of int list. reset() takes it with std::get, which throws on a mismatch, so a float field
// needs 0.0f, as a plain 0 would be kept as an int.
struct Field {
    std::string_view name;
    std::string_view key;
    Member member;
    Value fresh;
    std::string_view logLabel = {};
};

using Ints = std::vector<int>;
// Follows the order of chests::kinds, so the present table gives {1, 1, 0, 0, 0}.
Ints chestsAtStart() {
    Ints owned;
    for (const auto& k : chests::kinds) owned.push_back(k.ownedAtStart);
    return owned;
}
// Built on first use inside the function, so the static initialiser further down can already rely
// on it.
const std::vector<Field>& profileTable() {
    static const std::vector<Field> table = {
        {"isFirstStart", "", &G::isFirstStart, 1},
        {"isGetMission", keys::isGetMission, &G::isGetMission, 0},
        {"isFirstGame", "", &G::isFirstGame, true},
        {"Nickname", keys::Nickname, &G::Nickname, std::string("Player")},
        {"nameFlag", keys::NumberFlag, &G::nameFlag, std::string("us")},
        {"SelectedSkin", keys::SelectedSkin, &G::SelectedSkin, -1},
        {"isOpenedAvatars", keys::isOpenedAvatars, IntArray(G::isOpenedAvatars), Ints{1, 1, 1, 0, 0, 0, 0}},
        {"isOpenedSkins", keys::isOpenedSkins, IntArray(G::isOpenedSkins), Ints(10, 0)},
        {"Coin", keys::Coin, &G::Coin, 100},
        {"Diamond", keys::Diamond, &G::Diamond, 0},
        {"LevelPlayer", keys::LevelPlayer, &G::LevelPlayer, 1},
        {"ExpPlayer", keys::ExpPlayer, &G::ExpPlayer, 0.0f},
        {"LeadboardKills", keys::LeadboardKills, &G::LeadboardKills, 0},
        {"isReadyShowLevelUp", keys::isReadyShowLevelUp, &G::isReadyShowLevelUp, 0},
        {"isLoading", "", &G::isLoading, false},
        {"SelectedActiveMission", "", &G::SelectedActiveMission, Ints{-1, -1, -1, -1, -1}},
        {"CountDayliStars", keys::CountDayliStars, &G::CountDayliStars, 0},
        {"CountWeekStars", keys::CountWeekStars, &G::CountWeekStars, 0},
        {"MissionValue", keys::MissionValue, IntArray(G::MissionValue), Ints(missions::Count, 0), "Mission"},
        {"isCompliteMission", keys::isCompliteMission, IntArray(G::isCompliteMission), Ints(5, 0)},
        {"ChestCount", keys::ChestCount, IntArray(G::ChestCount), chestsAtStart()},
        {"isOpenedChest", keys::isOpenedChest, IntArray(G::isOpenedChest), Ints(chests::kKinds, 0)},
        {"SessionCount", keys::SessionCount, &G::SessionCount, 0},
        {"RoundCount", "", &G::RoundCount, 0},
        {"TutorialStage", keys::TutorialStage, &G::TutorialStage, 0},
        {"Tutorial_step", keys::Tutorial_step, &G::Tutorial_step, 0},
    };
    return table;
}

// Compares addresses, not values or names. Array entries sit in the table as spans, so passing one
// to Write(int&) finds no row and the new value is not stored; such entries need WriteEntry.
template <class P>
const Field* fieldOf(P member) {
    for (const Field& f : profileTable())
        if (auto* m = std::get_if<P>(&f.member); m && *m == member) return &f;
    return nullptr;
}
// Matches the address of the array's first element, so a pointer into the middle finds nothing.
const Field* arrayOf(const int* first) {
    for (const Field& f : profileTable())
        if (auto* m = std::get_if<IntArray>(&f.member); m && m->data() == first) return &f;
    return nullptr;
}

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;  // clang before 17 does not deduce aggregates by itself

// Each read keeps the field's value when the key is missing or holds another type.
void readInt(const eng::KeyValueStore& s, std::string_view key, int& field) {
    if (s.has(key)) field = s.getInt(key, field);
}
template <size_t N>
void readArray(const eng::KeyValueStore& s, std::string_view base, std::array<int, N>& values) {
    for (size_t i = 0; i < N; ++i) readInt(s, G::Key(base, static_cast<int>(i)), values[i]);
}

// Entries of an array are looked up one at a time under the base key plus index. If the store
// holds just some of them, the others keep what they had in memory. Rows without a key are
// skipped, which is why bool and vector members need no reader here.
void load(const eng::KeyValueStore& s, const Field& f) {
    if (f.key.empty()) return;
    const std::string_view key = f.key;
    std::visit(Overload{
                   [&](int* v) { readInt(s, key, *v); },
                   [&](float* v) {
                       if (s.has(key)) *v = s.getFloat(key, *v);
                   },
                   [&](std::string* v) {
                       if (s.has(key)) *v = s.getText(key, *v);
                   },
                   [&](IntArray v) {
                       for (size_t i = 0; i < v.size(); ++i) readInt(s, G::Key(key, static_cast<int>(i)), v[i]);
                   },
                   [](auto) {},  // kinds that are never stored
               },
               f.member);
}

void reset(const Field& f) {
    std::visit(Overload{
                   [&](IntArray v) {
                       const auto& fresh = std::get<Ints>(f.fresh);
                       // Copies as many values as the fresh list has, so that list must not be
                       // longer than the array; a shorter one would leave the last entries
                       // unreset.
                       std::copy(fresh.begin(), fresh.end(), v.begin());
                   },
                   [&](std::vector<int>* v) { *v = std::get<Ints>(f.fresh); },
                   [&](auto* v) { *v = std::get<std::remove_pointer_t<decltype(v)>>(f.fresh); },
               },
               f.member);
}

// A span is copied into a vector first to become a JSON list; the other pointer kinds, vectors
// included, convert straight from the value they point to.
nlohmann::json dump(const Field& f) {
    return std::visit(Overload{
                          [](float* v) { return nlohmann::json(eng::dumpNumber(*v)); },
                          [](IntArray v) { return nlohmann::json(Ints(v.begin(), v.end())); },
                          [](auto* v) { return nlohmann::json(*v); },
                      },
                      f.member);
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

// Adds without wrapping round: a sum past either end stops at that end. Overflow needs both
// numbers to have the same sign, so the sign of b alone tells which end was passed. The largest
// int plus 1 stays the largest int, and the smallest plus -1 stays the smallest.
int Qel_GlobalData::Sum(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void Qel_GlobalData::Add(int& field, int amount) {
    Write(field, Sum(field, amount));
}

// With no store scope_ stays empty, so a caller can open a transaction without asking whether
// there is one.
Qel_GlobalData::Transaction::Transaction() {
    if (auto* s = store()) scope_.emplace(*s);
}

// Memory changes first and in every case. Saving follows only for a field whose row has a key, so
// RoundCount, for one, changes for this run alone.
void Qel_GlobalData::Write(int& field, int value) {
    field = value;
    if (const Field* f = fieldOf(&field); f && !f->key.empty()) SaveInt(f->key, value);
}
void Qel_GlobalData::Write(float& field, float value) {
    field = value;
    if (const Field* f = fieldOf(&field); f && !f->key.empty()) SaveFloat(f->key, value);
}
void Qel_GlobalData::Write(std::string& field, std::string value) {
    field = std::move(value);
    // Saves from the field because value has been moved from by now.
    if (const Field* f = fieldOf(&field); f && !f->key.empty()) SaveText(f->key, field);
}
// An index outside 0 to count - 1 is ignored: nothing is changed, saved or logged. Otherwise
// memory is set first, then the entry's own key. Setting MissionValue entry 5 to 100 also logs
// "Mission 5: 100".
void Qel_GlobalData::WriteEntry(int* first, size_t count, int index, int value) {
    if (index < 0 || static_cast<size_t>(index) >= count) return;
    first[index] = value;
    const Field* f = arrayOf(first);
    if (!f || f->key.empty()) return;
    SaveInt(Key(f->key, index), value);
    if (!f->logLabel.empty()) eng::log().write(fmt::format("{} {}: {}", f->logLabel, index, value));
}

void Qel_GlobalData::LoadProfile() { LoadProfile(LoadTargets{}); }

// Lays stored values over the current ones: a key missing from the store leaves its field alone,
// so values from earlier play remain unless ResetToDefaults runs first. The targets are optional,
// and a null one is skipped.
void Qel_GlobalData::LoadProfile(const LoadTargets& t) {
    auto* sp = store();
    if (!sp) return;
    const auto& s = *sp;
    for (const Field& f : profileTable()) load(s, f);
    // The menu's own values kept beside the profile.
    if (t.savedDate) {
        readInt(s, keys::Day, (*t.savedDate)[0]);
        readInt(s, keys::Month, (*t.savedDate)[1]);
        readInt(s, keys::Year, (*t.savedDate)[2]);
    }
    if (t.avatarSelectedNumber) readInt(s, keys::avatarSelectedNumber, *t.avatarSelectedNumber);
    if (t.openedDays) readArray(s, keys::OpenedDays, *t.openedDays);
}

// Touches memory only. The store keeps its values, and a later LoadProfile would bring them back.
void Qel_GlobalData::ResetToDefaults() {
    for (const Field& f : profileTable()) reset(f);
}

// The record starts at its fresh values.
[[maybe_unused]] static const bool profileFresh = [] {
    Qel_GlobalData::ResetToDefaults();
    return true;
}();

nlohmann::json Qel_GlobalData::ToJson() {
    nlohmann::json out = nlohmann::json::object();
    for (const Field& f : profileTable()) out[std::string(f.name)] = dump(f);
    return out;
}

// Leaves out the fields that have no key. An array appears as one list under its base key, unlike
// in the store, where each entry has a key of its own.
nlohmann::json Qel_GlobalData::StoredFreshValues() {
    nlohmann::json out = nlohmann::json::object();
    for (const Field& f : profileTable()) {
        if (f.key.empty()) continue;
        std::visit([&](const auto& v) { out[std::string(f.key)] = v; }, f.fresh);
    }
    return out;
}

void Qel_GlobalData::RegisterDumpSection() {
    // The section is a function, so each dump shows the values of that moment, not those at
    // registration.
    eng::engine().dumpSections["profile"] = [] { return ToJson(); };
}

// The dump shows the profile in every run of the binary and the tests.
[[maybe_unused]] static const bool profileDumpRegistered = [] {
    Qel_GlobalData::RegisterDumpSection();
    return true;
}();

// Experience counts towards a level at 1.0, and what is left over carries on. Up to level 4 the
// kills do not matter: level 3 with 0.3 goes to 1.5, then becomes level 4 with 0.5. From level 5
// on, ten kills add 0.1 + 0.1 = 0.2. One call raises the level by one at most.
bool Qel_GlobalData::AddMatchExperience(int kills) {
    // Declared first so that it spans all the writes below, which belong together: the flag, the
    // level and the experience.
    Transaction whole;
    if (LevelPlayer <= 4)
        ExpPlayer += 1.2f;
    else
        ExpPlayer += static_cast<float>(kills) * 0.01f + 0.1f;
    bool levelUp = ExpPlayer >= 1.0f;
    if (levelUp) {
        Write(isReadyShowLevelUp, 1);
        ExpPlayer -= 1.0f;
        Write(LevelPlayer, Sum(LevelPlayer, 1));
    }
    // The sums above changed the field in memory only; writing it to itself is what stores the
    // final value, level-up or not.
    Write(ExpPlayer, ExpPlayer);
    return levelUp;
}
