#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
