// The whole game, played by the autoplay bot headless: simulated frames per second, the cost of
// a frame and of each of its phases, and resident memory. Goals: 2,000 frames a second on one
// core (under 0.5 ms a frame), p99 under 2 ms, at most 64 MB peak; in the 20-level soak the
// resident memory after level 20 at most 5 % above that after level 2.
//
//   bench_autoplay            level 1, then the 20-level soak
//   bench_autoplay --level    level 1 only
//   bench_autoplay --soak     the soak only
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameReadiness.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"
#include "tests/support/TempDir.h"

namespace {

double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Run {
    int exitCode = 1;
    std::int64_t frames = 0;
    double wallSeconds = 0;
    engine::FrameProfile profile;
    std::vector<double> residentAfterLevel;
};

Run Autoplay(int levels, bool profile) {
    TempDir dir;
    BootSettings s;
    s.dataDir = dir.path().string();
    s.seed = 1;
    Boot boot(std::move(s));
    engine::Runtime& rt = boot.runtime();
    rt.setProfiling(profile);
    rt.AddSubsystem<engine::NullRenderer>();
    rt.AddSubsystem<engine::UiSystem>();
    Run r;
    if (!boot.LoadFirstScene()) return r;
    AutoPlayer::Settings settings;
    settings.levels = levels;
    AutoPlayer bot(boot.input(), settings);
    size_t reported = 0;
    bot.print = [&](const std::string& line) {
        std::printf("%s\n", line.c_str());
        if (bot.levels().size() > reported) {
            reported = bot.levels().size();
            r.residentAfterLevel.push_back(ResidentMB());
            std::printf("  resident after level %zu: %.1f MB\n", reported,
                        r.residentAfterLevel.back());
        }
        std::fflush(stdout);
    };
    auto start = std::chrono::steady_clock::now();
    const std::int64_t cap = std::int64_t(levels) * 60 * 60 * 20;  // 20 game minutes a level
    while (r.frames < cap) {
        bot.BeforeFrame();
        if (bot.finished()) break;
        rt.RunFrame(1.0f / 60.0f);
        ++r.frames;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.exitCode = bot.finished() ? bot.exitCode() : 1;
    r.profile = rt.profile();
    return r;
}

// `partial`: the game cannot be finished yet; the figures cover the frames until the bot gave up.
int LevelOne(bool partial) {
    std::printf("== an autoplayed level 1, headless%s\n",
                partial ? " (until the bot gives up)" : "");
    Run r = Autoplay(1, true);
    if (r.exitCode != 0 && !partial) {
        std::printf("the bot did not finish level 1 (see above)\n");
        return 1;
    }
    const engine::FrameProfile& p = r.profile;
    std::vector<float> sorted = p.frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (float f : sorted) sum += f;
    double mean = sorted.empty() ? 0 : sum / double(sorted.size());
    double p99 = sorted.empty()
                     ? 0
                     : sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    std::printf(
        "frames %lld in %.2f s: %.0f simulated frames/s with the bot, %.0f for the game alone "
        "(goal >= 2000)\n",
        (long long)r.frames, r.wallSeconds, double(r.frames) / r.wallSeconds,
        sum > 0 ? double(r.frames) / sum : 0.0);
    std::printf("frame cost: mean %.3f ms (goal < 0.5), p99 %.3f ms (goal < 2)\n", mean * 1e3,
                p99 * 1e3);
    for (int i = 0; i < engine::FrameProfile::kCount; ++i)
        std::printf("  %-13s mean %.4f ms/frame\n", engine::FrameProfile::PhaseName(i),
                    p.frames ? p.phaseSeconds[size_t(i)] / double(p.frames) * 1e3 : 0.0);
    std::printf("peak resident memory %.1f MB (goal <= 64)\n", PeakMB());
    return 0;
}

int Soak() {
    std::printf("== a 20-level autoplay soak, headless\n");
    Run r = Autoplay(20, false);
    if (r.residentAfterLevel.size() >= 20) {
        double growth = (r.residentAfterLevel[19] / r.residentAfterLevel[1] - 1) * 100;
        std::printf(
            "resident memory level 2 %.1f MB, level 20 %.1f MB: growth %.1f %% (goal <= 5 %%)\n",
            r.residentAfterLevel[1], r.residentAfterLevel[19], growth);
    }
    std::printf("peak resident memory %.1f MB\n", PeakMB());
    return r.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    bool level = true, soak = true;
    for (int i = 1; i < argc; ++i) {  // other options are the benchmark library's, for the others
        std::string a = argv[i];
        if (a == "--level") soak = false;
        if (a == "--soak") level = false;
    }
    engine::Log::SetEcho(false);
    std::string missing = MissingPlayComponentsText();
    if (!missing.empty())
        std::printf("bench_autoplay: %s; level 1 is measured as far as it goes, the soak waits\n",
                    missing.c_str());
    int status = 0;
    if (level) status |= LevelOne(!missing.empty());
    if (soak && missing.empty()) status |= Soak();
    return status;
}
