// Per-frame toolkit work of the steering path (drag anchor pull, heading, turn) and the random
// draws that spawning leans on, each beside a baseline of the plain engine / standard library.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "toolkit/Ang.h"
#include "toolkit/Q.h"
#include "toolkit/Rnd.h"
#include "toolkit/V3.h"

namespace {

// A touch path around the screen, as a finger drag produces it.
std::vector<Vector3> TouchPath(int n) {
    std::vector<Vector3> path;
    for (int i = 0; i < n; ++i) {
        float t = float(i) * 0.05f;
        path.push_back({540 + 300 * std::cos(t), 960 + 400 * std::sin(t * 1.3f), 0});
    }
    return path;
}

void BM_SteerFrame(benchmark::State& state) {
    std::vector<Vector3> path = TouchPath(1024);
    Vector3 anchor{540, 960, 0};
    std::size_t i = 0;
    for (auto _ : state) {
        Vector3 touch = path[i++ & 1023];
        if (V3::Dis(anchor, touch) > 80) anchor = V3::Move(touch, anchor, 80);
        float heading = Ang::LookForward(anchor, touch, true);
        Quaternion rot = Q::Euler(0, heading, 0);
        benchmark::DoNotOptimize(rot);
    }
}
BENCHMARK(BM_SteerFrame);

// The same frame written straight against the engine types.
void BM_SteerFrameBaseline(benchmark::State& state) {
    std::vector<Vector3> path = TouchPath(1024);
    Vector3 anchor{540, 960, 0};
    std::size_t i = 0;
    for (auto _ : state) {
        Vector3 touch = path[i++ & 1023];
        if (Vector3::Distance(anchor, touch) > 80) anchor = Vector3::MoveTowards(touch, anchor, 80);
        float a = std::atan2(touch.y - anchor.y, touch.x - anchor.x) * engine::kRad2Deg;
        float heading = engine::Repeat(90 - a, 360);
        Quaternion rot = Quaternion::Euler(0, heading, 0);
        benchmark::DoNotOptimize(rot);
    }
}
BENCHMARK(BM_SteerFrameBaseline);

void BM_RndRngInt(benchmark::State& state) {
    Rnd::Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Rnd::Rng(0, 37));
}
BENCHMARK(BM_RndRngInt);

void BM_RndRngFloat(benchmark::State& state) {
    Rnd::Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Rnd::Rng(-2.5f, 7.5f));
}
BENCHMARK(BM_RndRngFloat);

void BM_StdUniformIntBaseline(benchmark::State& state) {
    std::mt19937_64 gen(1);
    std::uniform_int_distribution<int> dist(0, 36);
    for (auto _ : state) benchmark::DoNotOptimize(dist(gen));
}
BENCHMARK(BM_StdUniformIntBaseline);

}  // namespace

BENCHMARK_MAIN();
