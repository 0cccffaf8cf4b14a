// The store's write latency as the game sees it: one SetInt per sale, each committed before it
// returns. Reports the median, 99th percentile and worst call of 10,000 writes in a row, with
// the background checkpoint (the shipped setting) and with SQLite's automatic checkpoints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

constexpr int kWrites = 10000;

std::filesystem::path MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/island-bench-store-XXXXXX";
    char* p = mkdtemp(pattern.data());
    return p ? std::filesystem::path(p) : std::filesystem::path();
}

void BM_SetIntLatency(benchmark::State& state) {
    engine::StoreOptions options;
    options.backgroundCheckpoint = state.range(0) != 0;
    std::vector<double> micros;
    micros.reserve(kWrites);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::path dir = MakeTempDir();
        auto store = engine::Store::Open(dir, options);
        micros.clear();
        state.ResumeTiming();
        for (int i = 1; i <= kWrites; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            store->SetInt("Coin", i);
            auto t1 = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        state.PauseTiming();
        if (!store->IsSaving()) state.SkipWithError("the store could not write its file");
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_SetIntLatency)->ArgName("background_checkpoint")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reads come from the in-memory mirror; this is what a HUD refresh pays per key.
void BM_GetInt(benchmark::State& state) {
    std::filesystem::path dir = MakeTempDir();
    auto store = engine::Store::Open(dir);
    store->SetInt("Coin", 90);
    int sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += store->GetInt("Coin", 0));
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GetInt);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
