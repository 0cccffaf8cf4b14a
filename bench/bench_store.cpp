// The store's cost as the game sees it: 10,000 SetInt calls in a row (one per sale, as fast as
// they can come), each timed, then the close. Reports the median, 99th percentile and worst
// write, the close and the largest write-ahead log seen, on a quiet disk and while another
// process keeps the disk busy; and, with one_core, with the writer thread on the game's own
// core (a phone's busy little core), where `waits` counts the times the game thread had to
// sleep during the burst and `preempted` the times something else took its core. The floor
// is the same writes as plain SQLite commits on the calling thread (one upsert per call,
// SQLite's automatic checkpoints).
// Goals: writes median <= 50 us, p99 <= 1 ms, worst <= 2 ms (one core too, with no waits);
// close <= 5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

constexpr int kWrites = 10000;
using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

std::filesystem::path MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/island-bench-store-XXXXXX";
    char* p = mkdtemp(pattern.data());
    return p ? std::filesystem::path(p) : std::filesystem::path();
}

// Another process writing 1 MB blocks and syncing each, on the same file system, for as long
// as it lives.
class DiskHog {
public:
    DiskHog(const std::filesystem::path& dir, bool on) {
        if (!on) return;
        std::string file = (dir / "hog").string();
        pid_ = fork();
        if (pid_ != 0) return;
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        static char block[1 << 20];
        for (int i = 0;; ++i) {
            if (i % 64 == 0) lseek(fd, 0, SEEK_SET);  // stays at 64 MB
            if (write(fd, block, sizeof block) < 0) _exit(1);
            fdatasync(fd);
        }
    }
    ~DiskHog() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// Keeps the calling thread, and every thread it starts meanwhile, on the core it is on.
class OneCore {
public:
    explicit OneCore(bool on) {
        if (!on || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCore() {
        if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

// The calling thread's context switches: it slept (waited), or its core was taken.
struct Switches {
    long waits = 0, preempted = 0;
    static Switches Now() {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return {u.ru_nvcsw, u.ru_nivcsw};
    }
};

struct Figures {
    std::vector<double> writes;
    double closeUs = 0;
    double walPeakKb = 0;
    Switches switches;

    void Report(benchmark::State& state) {
        std::sort(writes.begin(), writes.end());
        state.counters["median_us"] = writes[writes.size() / 2];
        state.counters["p99_us"] = writes[writes.size() * 99 / 100];
        state.counters["max_us"] = writes.back();
        state.counters["close_us"] = closeUs;
        state.counters["wal_peak_kb"] = walPeakKb;
        state.counters["waits"] = static_cast<double>(switches.waits);
        state.counters["preempted"] = static_cast<double>(switches.preempted);
    }
    void NoteWal(const std::filesystem::path& wal) {
        std::error_code ec;
        auto size = std::filesystem::file_size(wal, ec);
        if (!ec) walPeakKb = std::max(walPeakKb, static_cast<double>(size) / 1024.0);
    }
};

// Arguments: disk_busy 0/1; keys: how many keys the writes cycle through (1: the coin count,
// 10000: every write a new entry, so the log must grow); one_core 0/1.
void BM_StoreWrites(benchmark::State& state) {
    Figures f;
    f.writes.reserve(kWrites);
    const int keyCount = static_cast<int>(state.range(1));
    std::vector<std::string> keys;
    for (int k = 0; k < keyCount; ++k)
        keys.push_back(keyCount == 1 ? std::string("Coin") : "Key" + std::to_string(k));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::path dir = MakeTempDir();
        DiskHog hog(dir, state.range(0) != 0);
        std::filesystem::path wal = dir / (std::string(engine::Store::kFileName) + "-wal");
        std::optional<OneCore> pin(std::in_place, state.range(2) != 0);  // before the writer starts
        auto store = engine::Store::Open(dir);
        f.writes.clear();
        state.ResumeTiming();
        const Switches before = Switches::Now();
        for (int i = 1; i <= kWrites; ++i) {
            auto t0 = Clock::now();
            store->SetInt(keys[static_cast<size_t>(i % keyCount)], i);
            f.writes.push_back(Micros(t0, Clock::now()));
            if (i % 100 == 0) f.NoteWal(wal);
        }
        const Switches after = Switches::Now();
        f.switches = {after.waits - before.waits, after.preempted - before.preempted};
        auto t0 = Clock::now();
        store.reset();
        f.closeUs = Micros(t0, Clock::now());
        pin.reset();
        state.PauseTiming();
        auto back = engine::Store::Open(dir);
        if (back->GetInt(keys[static_cast<size_t>(kWrites % keyCount)], 0) != kWrites ||
            back->Entries().size() != keys.size()) {
            state.SkipWithError("the writes are not in the file");
        }
        back.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.ResumeTiming();
    }
    f.Report(state);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_StoreWrites)
    ->ArgNames({"disk_busy", "keys", "one_core"})
    ->ArgsProduct({{0, 1}, {1, kWrites}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_RawSqliteFloor(benchmark::State& state) {
    Figures f;
    f.writes.reserve(kWrites);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::path dir = MakeTempDir();
        DiskHog hog(dir, state.range(0) != 0);
        std::filesystem::path file = dir / "raw.db";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                     "value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* upsert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO entries VALUES ('Coin', 'int', ?1) ON CONFLICT (key) DO "
                           "UPDATE SET value = excluded.value",
                           -1, &upsert, nullptr);
        f.writes.clear();
        state.ResumeTiming();
        const Switches before = Switches::Now();
        for (int i = 1; i <= kWrites; ++i) {
            auto t0 = Clock::now();
            sqlite3_bind_int(upsert, 1, i);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
            f.writes.push_back(Micros(t0, Clock::now()));
            if (i % 100 == 0) f.NoteWal(file.string() + "-wal");
        }
        const Switches after = Switches::Now();
        f.switches = {after.waits - before.waits, after.preempted - before.preempted};
        auto t0 = Clock::now();
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        f.closeUs = Micros(t0, Clock::now());
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.ResumeTiming();
    }
    f.Report(state);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_RawSqliteFloor)
    ->ArgName("disk_busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Reads come from the in-memory copy; this is what a HUD refresh pays per key.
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
