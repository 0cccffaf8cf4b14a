// World benchmarks: Poisson-disc points (microseconds per accepted point), loading level 1
// (island, trees, ores, props, ship) in the frame the game controller starts, and the
// triangles level 1's scene draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Boot.h"
#include "game/world/PiossonSampling.h"
#include "toolkit/Rnd.h"

namespace {

void BM_PoissonPoints(benchmark::State& state) {
    const float size = float(state.range(0)), radius = float(state.range(1));
    Rnd::Seed(1);
    size_t points = 0;
    for (auto _ : state) {
        auto p = PiossonSampling::GeneratePoints(radius, {size, size}, 30);
        points += p.size();
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["points"] = double(points) / double(state.iterations());
    // Inverted rate of millionths of points: microseconds per point.
    state.counters["us_per_point"] = benchmark::Counter(
        double(points) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoissonPoints)->Args({40, 3})->Args({200, 1})->Unit(benchmark::kMicrosecond);

// Boots a fresh game on the shipped content and times the frame that loads the level.
void BM_LoadLevel1(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "island-bench-world";
    double triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        BootSettings s;
        s.dataDir = dir.string();
        s.firstScene = "Main";
        s.seed = 1;
        auto boot = std::make_unique<Boot>(s);
        boot->LoadFirstScene();
        state.ResumeTiming();
        boot->runtime().RunFrame(1.0f / 60.0f);  // the game controller's start loads the level
        state.PauseTiming();
        triangles = 0;
        for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
            if (auto* f = r->gameObject()->GetComponent<engine::MeshFilter>(); f && f->sharedMesh)
                triangles += f->sharedMesh->indexCount() / 3;
        boot.reset();
        state.ResumeTiming();
    }
    state.counters["triangles"] = triangles;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
