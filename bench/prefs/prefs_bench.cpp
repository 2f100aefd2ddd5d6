// The preference store's cost per frame: a frame that changed ten keys, and the common frame that
// changed nothing. Goal for the first: under 0.2 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/prefs/PrefStore.h"
#include "support/TempFolder.h"

namespace {

// A file store the size of the game's progress: the 55 guard slots and the other stored keys.
std::unique_ptr<engine::PrefStore> open_game_sized_store(const engine::testing::TempFolder& folder) {
    auto store = engine::PrefStore::open_file(folder / "prefs.db");
    for (int i = 0; i < 55; ++i) store->set_int("enemy" + std::to_string(i), 0);
    for (const char* key :
         {"levelNo", "Gun", "EnemyCount", "HeadshootCount", "TotalEarning", "Selected_GUN", "TryWeapon0", "TryWeapon1",
          "TryWeapon2", "TryWeapon3", "rateus", "TermsShown", "userConsent", "FirstTime"})
        store->set_int(key, 0);
    for (int i = 0; i < 5; ++i) store->set_string("Gun_No" + std::to_string(i), "locked");
    store->commit();
    return store;
}

void BM_CommitOfAFrameThatChangedTenKeys(benchmark::State& state) {
    engine::testing::TempFolder folder;
    auto store = open_game_sized_store(folder);
    std::array<std::string, 10> keys;
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = "enemy" + std::to_string(i * 5);
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const auto& key : keys) store->set_int(key, frame);
        benchmark::DoNotOptimize(store->commit());
    }
}
BENCHMARK(BM_CommitOfAFrameThatChangedTenKeys)->Unit(benchmark::kMicrosecond);

void BM_CommitOfAFrameThatChangedNothing(benchmark::State& state) {
    engine::testing::TempFolder folder;
    auto store = open_game_sized_store(folder);
    for (auto _ : state) benchmark::DoNotOptimize(store->commit());
}
BENCHMARK(BM_CommitOfAFrameThatChangedNothing);

}  // namespace

BENCHMARK_MAIN();
