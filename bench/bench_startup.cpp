// Start-up to the first presented frame, each run in a fresh process: the program as it starts
// in a window (command line, save, services, window, renderer, UI, sound, the start-up scene and
// its first frame, through GameApp) against a bare SDL2 window with a GLES 3 context that clears
// and presents once. Both are this same program started again (`--child game|bare`), offscreen,
// alternating, so loading the libraries and the GL driver counts on both sides and a busy
// machine weighs on both alike. Each child writes when its steps ended on the steady clock; the
// parent counts from just before it started the child. The save is a returning player's.
//
// Counters (medians over the runs): game_ms and bare_ms, ratio (game_ms over bare_ms), and the
// game's steps: exec_ms (to main), validate_ms, wire_ms (save, services, window, renderer, UI,
// sound, the start-up scene loaded) and frame_ms (its first frame, up to the present).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

extern char** environ;

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}
long long Stamp(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The child's side: the steady-clock stamps of its steps on stdout, one line.
int RunGameChild(const std::string& dataDir) {
    const long long entered = Now();
    Log::SetEcho(false);
    Options o;
    o.dataDir = dataDir;
    o.frames = 1;
    GameApp app(o);
    if (int code = app.Validate()) return code;
    const long long validated = Now();
    if (int code = app.Wire()) return code;
    const long long wired = Now();
    app.RunOneFrame();
    Renderer* renderer = Runtime::Current().GetSubsystem<Renderer>();
    if (!renderer) return 1;
    std::printf("%lld %lld %lld %lld\n", entered, validated, wired,
                Stamp(renderer->window().lastPresent()));
    std::fflush(stdout);
    return app.Shutdown();
}

int RunBareChild() {
    const long long entered = Now();
    WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.offscreen = true;
    o.vsync = false;
    o.resizable = false;
    std::string error;
    std::unique_ptr<Window> w = Window::Open(o, &error);
    if (!w) {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
        return 1;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    w->Present();
    std::printf("%lld %lld %lld %lld\n", entered, entered, entered, Stamp(w->lastPresent()));
    std::fflush(stdout);
    return 0;
}

struct ChildRun {
    bool ok = false;
    std::string why;  // when not ok: how the child ended and what it printed
    double totalMs = 0, execMs = 0, validateMs = 0, wireMs = 0, frameMs = 0;
};

ChildRun Spawn(const char* kind, const std::string& dataDir) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--child", kind, dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const long long started = Now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        run.why = std::string(kind) + ": " +
                  (spawned != 0          ? "not started"
                   : WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                         : "exit code " + std::to_string(WEXITSTATUS(status)));
        return run;
    }
    long long entered, validated, wired, presented;
    if (std::sscanf(text.c_str(), "%lld %lld %lld %lld", &entered, &validated, &wired,
                    &presented) != 4) {
        run.why = std::string(kind) + ": printed '" + text.substr(0, 200) + "'";
        return run;
    }
    auto ms = [](long long from, long long to) { return double(to - from) / 1e6; };
    run.ok = true;
    run.totalMs = ms(started, presented);
    run.execMs = ms(started, entered);
    run.validateMs = ms(entered, validated);
    run.wireMs = ms(validated, wired);
    run.frameMs = ms(wired, presented);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    // A returning player's start: the save exists. The first start, which makes it, is not
    // counted (creating the file costs more than opening it).
    std::string dataDir =
        (std::filesystem::temp_directory_path() / "bench-startup-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    const bool primed = Spawn("game", dataDir).ok;
    std::vector<double> game, bare, exec, validate, wire, frame;
    for (auto _ : state) {
        ChildRun g = primed ? Spawn("game", dataDir)
                            : ChildRun{false, "game: the first start, which makes the save"};
        ChildRun b = Spawn("bare", "");
        if (!g.ok || !b.ok) {
            const std::string why = "a child run failed (" + (g.ok ? b.why : g.why) +
                                    "; run `bench_startup --child game DIR` to see more)";
            state.SkipWithError(why.c_str());
            break;
        }
        game.push_back(g.totalMs);
        bare.push_back(b.totalMs);
        exec.push_back(g.execMs);
        validate.push_back(g.validateMs);
        wire.push_back(g.wireMs);
        frame.push_back(g.frameMs);
        state.SetIterationTime(g.totalMs / 1e3);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    state.counters["game_ms"] = Median(game);
    state.counters["bare_ms"] = Median(bare);
    state.counters["ratio"] = Median(game) / Median(bare);
    state.counters["exec_ms"] = Median(exec);
    state.counters["validate_ms"] = Median(validate);
    state.counters["wire_ms"] = Median(wire);
    state.counters["frame_ms"] = Median(frame);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        // No display is needed: both sides open their window offscreen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (std::strcmp(argv[2], "game") == 0 && argc >= 4) return RunGameChild(argv[3]);
        if (std::strcmp(argv[2], "bare") == 0) return RunBareChild();
        std::fprintf(stderr, "bench_startup: --child game DIR | --child bare\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
