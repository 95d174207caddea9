// Cost of the store's reads (from memory, polled every frame by the garage) against its durable
// writes (a synced transaction each, or one for a purchase's two writes), measured in one run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/store/key_value_store.h"

namespace redline {
namespace {

std::filesystem::path scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "redline-bench" / name;
    std::filesystem::remove_all(dir);
    return dir;
}

void BM_StoreReadIntFromCache(benchmark::State& state) {
    auto store = KeyValueStore::open(scratch("read-int"));
    for (int i = 0; i < 200; ++i) store->setInt("car" + std::to_string(i) + "engineUpgrade", i);
    const std::string key = "car117engineUpgrade";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, 0));
}
BENCHMARK(BM_StoreReadIntFromCache);

void BM_StoreReadStringFromCache(benchmark::State& state) {
    auto store = KeyValueStore::open(scratch("read-string"));
    store->setString("Roadster", "Roadster");
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("Roadster"));
}
BENCHMARK(BM_StoreReadStringFromCache);

void BM_StoreDurableWrite(benchmark::State& state) {
    auto store = KeyValueStore::open(scratch("write"));
    std::int32_t value = 0;
    for (auto _ : state) store->setInt("currency", ++value);
}
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMicrosecond);

// A purchase: money and the item in one synced transaction.
void BM_StoreDurablePurchase(benchmark::State& state) {
    auto store = KeyValueStore::open(scratch("purchase"));
    std::int32_t value = 0;
    for (auto _ : state)
        store->transaction([&] {
            store->setInt("currency", ++value);
            store->setInt("RoadsterengineUpgrade", value);
        });
}
BENCHMARK(BM_StoreDurablePurchase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redline
