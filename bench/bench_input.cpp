// Scripted input as --input plays it: a file of N events that all name frame 1 (press, drag,
// release, over and over), so that nearly every event is held back by the one-change-a-frame
// rule and waits. The file comes through a pipe from a writer thread, so that no disk is
// involved. Reports the cost per event and the cost per frame in the first and the last tenth
// of the run; a queue that looked at what waits again in every frame would make the last tenth
// far dearer than the first and the 10-million-event run quadratically longer.
// Goals: last tenth / first tenth <= 1.5; ns per event the same (within 30 %) at 1M and 10M.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptStream.h"
#include "engine/input/InputSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace engine;

std::filesystem::path MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/island-bench-input-XXXXXX";
    char* p = mkdtemp(pattern.data());
    return p ? std::filesystem::path(p) : std::filesystem::path();
}

// Writes `events` lines into the pipe: "1 down X Y", "1 move X Y", "1 up X Y", ...
void WriteBurst(const std::string& fifo, long long events) {
    std::FILE* f = std::fopen(fifo.c_str(), "w");
    if (!f) return;
    static const char* kVerbs[] = {"down", "move", "up"};
    char line[64];
    for (long long i = 0; i < events; ++i) {
        int n = std::snprintf(line, sizeof line, "1 %s %lld 100\n", kVerbs[i % 3], (i / 3) % 540);
        if (std::fwrite(line, 1, size_t(n), f) != size_t(n)) break;
    }
    std::fclose(f);
}

void BM_InputBurstFromAPipe(benchmark::State& state) {
    const long long events = state.range(0);
    std::filesystem::path dir = MakeTempDir();
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::string fifo = (dir / "burst.txt").string();
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        state.SkipWithError("mkfifo failed");
        return;
    }
    for (auto _ : state) {
        std::thread writer(WriteBurst, fifo, events);
        Runtime runtime;
        InputSystem& input = runtime.AddSubsystem<InputSystem>();
        input.AddScript(std::make_unique<InputScriptStream>(fifo));  // opens once the writer does

        constexpr long long kBlock = 4096;  // frames timed together
        std::vector<double> blockSeconds;
        long long frames = 0, presses = 0;
        size_t mostWaiting = 0;
        auto start = Clock::now();
        while (!input.scriptFinished() || input.waiting() > 0) {
            auto blockStart = Clock::now();
            for (long long i = 0; i < kBlock; ++i) {
                runtime.RunFrame(1.0f / 60);
                presses += Input::GetMouseButtonDown(0);
                mostWaiting = std::max(mostWaiting, input.waiting());
            }
            frames += kBlock;
            blockSeconds.push_back(
                std::chrono::duration<double>(Clock::now() - blockStart).count());
        }
        double total = std::chrono::duration<double>(Clock::now() - start).count();
        writer.join();
        state.SetIterationTime(total);

        size_t tenth = std::max<size_t>(1, blockSeconds.size() / 10);
        double first = 0, last = 0;
        for (size_t i = 0; i < tenth; ++i)
            first += blockSeconds[i], last += blockSeconds[blockSeconds.size() - 1 - i];
        const double perFrame = 1e9 / double(tenth * kBlock);
        state.counters["ns_per_event"] = total * 1e9 / double(events);
        state.counters["first_tenth_ns_per_frame"] = first * perFrame;
        state.counters["last_tenth_ns_per_frame"] = last * perFrame;
        state.counters["last_over_first"] = last / first;
        state.counters["frames"] = double(frames);
        state.counters["presses"] = double(presses);
        state.counters["most_waiting"] = double(mostWaiting);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_InputBurstFromAPipe)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
