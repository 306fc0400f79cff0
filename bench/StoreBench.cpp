#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A store in its own temporary folder, removed when the benchmark ends.
class TempStore {
  public:
    explicit TempStore(const std::string& name)
        : dir_(fs::temp_directory_path() / ("redazev-bench-" + std::to_string(::getpid()) + "-" + name)),
          store_((fs::remove_all(dir_), dir_ / "store.db")) {}
    ~TempStore() { fs::remove_all(dir_); }
    eng::KeyValueStore& store() { return store_; }

  private:
    fs::path dir_;
    eng::KeyValueStore store_;
};

// One committed write, as the game does whenever a stored value changes.
void BM_StoreSetInt(benchmark::State& state) {
    TempStore temp("set");
    int32_t value = 0;
    for (auto _ : state) {
        temp.store().setInt("Coin", ++value);
    }
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

// Percentiles of per-call times in microseconds, as counters: a stall while the log is folded into
// the file would hide in an average but shows in the tail (p99.9, max).
template <class Write>
void reportWriteTimes(benchmark::State& state, Write&& write) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write(++value);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}

std::vector<std::string> profileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 120; ++i) keys.push_back("MissionValue" + std::to_string(i));
    return keys;
}

// A profile's worth of keys written round and round, as match ends and menus do; the aim is p99.9
// under 1 ms.
void BM_StoreSetLatency(benchmark::State& state) {
    TempStore temp("latency");
    const auto keys = profileKeys();
    reportWriteTimes(state, [&](int32_t v) { temp.store().setInt(keys[static_cast<size_t>(v) % keys.size()], v); });
}
BENCHMARK(BM_StoreSetLatency)->Iterations(200000)->Unit(benchmark::kMicrosecond);

// The same writes on a plain connection that folds the log in on the writing call (SQLite's default
// every 1000 pages): the stalls the store's background fold takes off the game's thread.
void BM_SqliteInlineFoldLatency(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("redazev-bench-" + std::to_string(::getpid()) + "-inline");
    fs::remove_all(dir);
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "store.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* set = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv VALUES (?1, 0, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value", -1,
                       &set, nullptr);
    const auto keys = profileKeys();
    reportWriteTimes(state, [&](int32_t v) {
        const std::string& key = keys[static_cast<size_t>(v) % keys.size()];
        sqlite3_bind_text(set, 1, key.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(set, 2, v);
        sqlite3_step(set);
        sqlite3_reset(set);
    });
    sqlite3_finalize(set);
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_SqliteInlineFoldLatency)->Iterations(200000)->Unit(benchmark::kMicrosecond);

// One read from a store holding the profile's worth of keys.
void BM_StoreGetInt(benchmark::State& state) {
    TempStore temp("get");
    for (int i = 0; i < 100; ++i) {
        temp.store().setInt("MissionValue" + std::to_string(i), i);
    }
    int64_t sum = 0;
    for (auto _ : state) {
        sum += temp.store().getInt("MissionValue42");
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
