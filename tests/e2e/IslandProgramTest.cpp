// Runs the island program and its store tool as a player or tester would, and checks what
// they leave behind.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// Returns an empty string when the variable is unset, because building a std::string from a null
// pointer is undefined. SetUp therefore treats unset and empty alike.
std::string BinDir() {
    const char* d = std::getenv("ISLAND_BIN_DIR");
    return d ? d : "";
}

// Starts `argv` (with `env` added) with its output into a pipe, sends `sig` once `cue` has shown
// in that output, and keeps everything it printed. `cued` says whether the cue came in time
// (two minutes); if not the program is killed.
ProgramRun SignalOnCue(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& env,
                       const std::string& cue, int sig, bool& cued) {
    ProgramRun r;
    cued = false;
    int fds[2];
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            r.output.append(buf, size_t(n));
        }
        if (!cued && r.output.find(cue) != std::string::npos) {
            cued = true;
            kill(pid, sig);
        }
        if (!cued && std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Every test gets its own object, and so its own TempDir: data folders and scripts from one test
// cannot affect the next, while several runs inside one test can share a folder on purpose.
class IslandProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is not run, so no test gets to execute a
        // command built from the empty paths.
        if (BinDir().empty()) GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest)";
        island = BinDir() + "/island";
        store = BinDir() + "/island-store";
    }
    std::string island, store;
    TempDir dir;
};

}  // namespace

TEST_F(IslandProgramTest, ATapStartsThePlayAndTheFirstRunIsReportedOnce) {
    std::string script = (dir / "tap.txt").string();
    std::ofstream(script)
        << "# a tap in the middle of the screen\n30 down 270 480\n31 up 270 480\n";
    std::string data = (dir / "data").string();
    ProgramRun run =
        Execute(island + " --headless --frames 120 --input " + script + " --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::ifstream lines(dir / "data" / "analytics.jsonl");
    std::vector<std::pair<std::string, std::string>> events;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        events.emplace_back(j.at("status"), j.at("name"));
    }
    using E = std::pair<std::string, std::string>;
    EXPECT_EQ(events, (std::vector<E>{{"start", "level_00000"},
                                      {"complete", "level_00000"},
                                      {"start", "level_00001"}}));

    ProgramRun get = Execute(store + " --data-dir " + data + " get LevelZero");
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, "LevelZero int 1\n");

    // A second run reports neither first-run event again.
    ProgramRun again = Execute(island + " --headless --frames 10 --data-dir " + data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("level_00000"), std::string::npos) << again.output;
}

TEST_F(IslandProgramTest, ProfileReportsEveryPhase) {
    ProgramRun run =
        Execute(island + " --headless --frames 60 --profile --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("profile: 60 frames"), std::string::npos) << run.output;
    for (const char* phase : {"fixed steps", "updates", "routines", "late updates", "render"})
        EXPECT_NE(run.output.find(phase), std::string::npos) << phase;
}

TEST_F(IslandProgramTest, BadCommandLinesExitWithUsage) {
    struct Case {
        std::string args, mentions;
    };
    for (const Case& c : std::vector<Case>{
             {"--frames abc", "--frames"}, {"--window 12", "--window"}, {"--bogus", "--bogus"}}) {
        ProgramRun run = Execute(island + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: island"), std::string::npos) << run.output;
    }
}

TEST_F(IslandProgramTest, ABadInputScriptNamesFileAndLine) {
    std::string script = (dir / "bad.txt").string();
    std::ofstream(script) << "30 down 1 2\n31 jump 3 4\n";
    ProgramRun run = Execute(island + " --headless --frames 5 --input " + script + " --data-dir " +
                             (dir / "d").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.txt:2"), std::string::npos) << run.output;
}

// Far into the file the script is read while the game runs: the run stops there, as a bad line
// at the start does, instead of playing on as if the replay had worked.
TEST_F(IslandProgramTest, ABadLineLateInTheInputStopsTheRun) {
    std::string script = (dir / "late.txt").string();
    {
        std::ofstream out(script);
        for (int i = 0; i < 2000; ++i) out << "2 move " << i % 500 << " 300\n";
        out << "3 jump 3 4\n";
    }
    ProgramRun run = Execute(island + " --headless --frames 600 --input " + script +
                             " --data-dir " + (dir / "d").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("late.txt:2001: unknown action 'jump'"), std::string::npos)
        << run.output;
    EXPECT_LT(run.output.size(), 600u) << "one line, not a trace: " << run.output;
}

// Not scripts at all: each ends the program at once with a short message naming the path.
TEST_F(IslandProgramTest, InputThatIsNoScriptEndsWithAShortError) {
    const std::pair<std::string, const char*> cases[] = {
        {dir.path().string(), "is a folder"},
        {"/dev/zero", "longer than 4096 characters"},
    };
    for (const auto& [input, says] : cases) {
        ProgramRun run = Execute(island + " --headless --frames 5 --input " + input +
                                 " --data-dir " + (dir / "d").string());
        EXPECT_EQ(run.exitCode, 2) << input;
        EXPECT_NE(run.output.find(input + ":"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
        EXPECT_LT(run.output.size(), 400u) << run.output;
    }
}

TEST_F(IslandProgramTest, AMissingSceneIsOneClearError) {
    ProgramRun run = Execute(island + " --headless --frames 5 --scene Nowhere --data-dir " +
                             (dir / "d").string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Nowhere"), std::string::npos) << run.output;
}

TEST_F(IslandProgramTest, AnUnknownSceneIsRefusedBeforeAnythingStartsAndTheScenesAreListed) {
    std::string data = (dir / "d").string();
    // Without --headless: a window would open if the check came late.
    ProgramRun run = Execute(island + " --frames 5 --scene Nowhere --data-dir " + data);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("no scene 'Nowhere'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Demo, Main"), std::string::npos)
        << "the scenes there are: " << run.output;
    EXPECT_FALSE(std::filesystem::exists(data))
        << "the save was touched before the scene was checked";
}

TEST_F(IslandProgramTest, AScreenshotThatCannotBeWrittenIsRefusedAtOnce) {
    struct Case {
        std::string args, mentions;
    };
    std::string shot = (dir / "shot.png").string();
    for (const Case& c : std::vector<Case>{
             {"--screenshot " + shot + " --frames 0", "--frames 0"},
             {"--frames 0 --screenshot " + shot, "--frames 0"},
             {"--screenshot " + (dir / "missing" / "shot.png").string(),
              "'" + (dir / "missing").string() + "' does not exist"},
             {"--screenshot " + (dir / "shot.jpg").string(), "is not a .png file name"},
             {"--screenshot " + (dir / "shot").string(), "is not a .png file name"},
             {"--screenshot " + (dir / "shot.png" / "inner.png").string(), "is not a folder"},
         }) {
        if (c.mentions == "is not a folder") std::ofstream(shot) << "not a folder";
        std::string data = (dir / "d").string();
        ProgramRun run = Execute(island + " " + c.args + " --data-dir " + data);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find("--screenshot: "), std::string::npos) << c.args << "\n"
                                                                        << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(data))
            << c.args << ": the game started before the check";
        EXPECT_FALSE(std::filesystem::exists(dir / "missing")) << c.args;
    }
}

TEST_F(IslandProgramTest, ContentComesFromTheFolderGiven) {
    std::filesystem::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "scenes" / "Mine.json")
        << R"({"type": "Scene", "objects": [{"name": "Here"}]})";
    std::string data = (dir / "d").string();
    ProgramRun own = Execute(island + " --headless --frames 3 --scene Mine --content " +
                             (dir / "content").string() + " --data-dir " + data);
    EXPECT_EQ(own.exitCode, 0) << own.output;
    // The shipped content has no such scene.
    ProgramRun shipped = Execute(island + " --headless --frames 3 --scene Mine --data-dir " + data);
    EXPECT_NE(shipped.exitCode, 0) << shipped.output;
    ProgramRun missing =
        Execute(island + " --headless --frames 3 --content " + (dir / "nowhere").string());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("nowhere"), std::string::npos) << missing.output;
}

// A run that could not save its changes says so and exits 3; the first start always writes
// one (LevelZero), so each of these has something to lose.
TEST_F(IslandProgramTest, ARunThatCannotSaveItsChangesSaysSoAndExitsThree) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;  // the data folder, created
        const char* says;
    };
    const Case cases[] = {
        {"a newer version's save",
         [](const std::filesystem::path& d) {
             std::string cmd =
                 "sqlite3 " + (d / "save.db").string() +
                 " \"CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value, note);"
                 " INSERT INTO entries VALUES ('Coin', 'int', 777, ''); PRAGMA user_version = 3;\"";
             ASSERT_EQ(std::system(cmd.c_str()), 0)
                 << "the sqlite3 client (scripts/setup installs it)";
         },
         "written by a newer version of the game (schema 3, this version's is 2)"},
        {"a FIFO in place of the save",
         [](const std::filesystem::path& d) {
             ASSERT_EQ(mkfifo((d / "save.db").c_str(), 0644), 0);
         },
         "it is a FIFO, not a file"},
        {"a folder in place of the save",
         [](const std::filesystem::path& d) { std::filesystem::create_directories(d / "save.db"); },
         "it is a folder, not a file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::filesystem::path data = dir / ("d" + std::to_string(n++));
        std::filesystem::create_directories(data);
        c.make(data);
        if (::testing::Test::HasFatalFailure()) return;
        std::string before;
        if (std::filesystem::is_regular_file(data / "save.db")) {
            std::ifstream in(data / "save.db", std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        ProgramRun run = Execute(island + " --headless --frames 10 --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 3) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find("unsaved changes are lost"), std::string::npos) << c.name << "\n"
                                                                                  << run.output;
        if (!before.empty()) {
            std::ifstream in(data / "save.db", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before)
                << c.name << ": not a byte changes";
            ProgramRun get = Execute(store + " --data-dir " + data.string() + " get Coin");
            EXPECT_EQ(get.exitCode, 0) << c.name << "\n" << get.output;
            EXPECT_NE(get.output.find("Coin int 777\n"), std::string::npos)
                << c.name << ": still readable\n"
                << get.output;
        }
    }
    // The same first start on a save it can write is a success.
    ProgramRun fine =
        Execute(island + " --headless --frames 10 --data-dir " + (dir / "fine").string());
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

// A command line that names a place the run could never write to is refused before anything
// runs: no window (the runs are not headless), no save.
TEST_F(IslandProgramTest, AnUnwritableDataFolderOrRecordingIsRefusedBeforeAnythingRuns) {
    const std::string file = (dir / "file.txt").string();
    std::ofstream(file) << "not a folder";
    const std::string data = (dir / "d").string();
    struct Case {
        std::string args, says;
    };
    const Case cases[] = {
        {"--data-dir " + file, "--data-dir: '" + file + "' is a file, not a folder"},
        {"--data-dir " + file + "/save",
         "--data-dir: '" + file + "/save' cannot be a folder: '" + file + "' is a file"},
        {"--record " + (dir / "missing" / "run.txt").string() + " --data-dir " + data,
         "--record: "},
        {"--record " + dir.path().string() + " --data-dir " + data, "--record: "},
    };
    for (const Case& c : cases) {
        ProgramRun run = Execute(island + " --frames 5 " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args << ": the save was touched";
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
}

TEST_F(IslandProgramTest, ARecordingThatCannotBeWrittenEndsTheRunWithExitCode3) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ProgramRun run = Execute(island + " --headless --frames 10 --record /dev/full --data-dir " +
                             (dir / "d").string());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("/dev/full: the recording stopped: No space left on device"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("island: --record: the recording is incomplete"), std::string::npos)
        << run.output;
}

// Ctrl+C and SIGTERM once the game runs end it in order, but not as a success: 128 + the
// signal, after a line that says so. The window's close button stays a plain quit (0).
TEST_F(IslandProgramTest, AStopWhileTheGameRunsExitsWith128PlusTheSignal) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        std::string cue;  // in the output once the frames run
        int signal;
        std::vector<std::string> says;
    };
    const std::string data = (dir / "d").string();
    const Case cases[] = {
        {"the bot between its levels",
         {"--autoplay", "--levels", "3", "--headless", "--seed", "5"},
         {},
         "autoplay: level 1 starts",
         SIGTERM,
         {"autoplay: stopped before the last level (0 of 3 completed)\n",
          "island: stopped by SIGTERM after "}},
        {"a headless run without an end",
         {"--headless"},
         {},
         "AB:TestABVariable: default",  // the start-up scene's last line, before "Main"
         SIGINT,
         {"island: stopped by SIGINT after "}},
        // SDL turns these signals into a window close unless we hold them first. Mesa's driver
        // leaks a little per context (as for the sanitizer preset's GL tests).
        {"a window",
         {"--window", "270x480"},
         {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}},
         "AB:TestABVariable: default",  // the start-up scene's last line, before "Main"
         SIGINT,
         {"island: stopped by SIGINT after "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        std::vector<std::string> argv{island};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.insert(argv.end(), {"--data-dir", data});
        bool cued = false;
        ProgramRun run = SignalOnCue(argv, c.env, c.cue, c.signal, cued);
        ASSERT_TRUE(cued) << run.output;
        EXPECT_EQ(run.exitCode, 128 + c.signal) << run.output;
        for (const std::string& line : c.says)
            EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("while loading"), std::string::npos)
            << "the cue came before the frames: " << run.output;
    }
}

// An installed or moved copy of the program reads share/island beside its bin folder and
// never the source tree it was built from; without it, it says where it looked.
TEST_F(IslandProgramTest, AMovedProgramFindsItsContentOnlyBesideItself) {
    namespace fs = std::filesystem;
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "bin");
    fs::copy_file(island, prefix / "bin" / "island");
    const std::string moved = (prefix / "bin" / "island").string();
    std::string data = (dir / "d").string();

    ProgramRun bare = Execute(moved + " --headless --frames 3 --data-dir " + data);
    EXPECT_EQ(bare.exitCode, 2) << bare.output;
    EXPECT_NE(bare.output.find((prefix / "share" / "island").string()), std::string::npos)
        << bare.output;
    EXPECT_EQ(bare.output.find("no scene"), std::string::npos)
        << "no scene was asked for: " << bare.output;

    // Content of its own, with a start-up scene the source tree does not have under that name.
    fs::create_directories(prefix / "share" / "island" / "scenes");
    ProgramRun noStartup = Execute(moved + " --headless --frames 3 --data-dir " + data);
    EXPECT_EQ(noStartup.exitCode, 2);
    EXPECT_NE(noStartup.output.find("no start-up scene 'Startup'"), std::string::npos)
        << noStartup.output;
    EXPECT_NE(noStartup.output.find((prefix / "share" / "island" / "scenes").string()),
              std::string::npos);

    fs::remove_all(prefix / "share" / "island");
    fs::copy(fs::path(ISLAND_SOURCE_DIR) / "content", prefix / "share" / "island",
             fs::copy_options::recursive);
    ProgramRun installed = Execute(moved + " --headless --frames 60 --data-dir " + data);
    EXPECT_EQ(installed.exitCode, 0) << installed.output;
}

// A run in a window leaves the text sizes it drew for the next start, which bakes them while its
// window opens; a list the next start cannot read is a warning naming it, not a failure. (Mesa's
// driver leaks a little per context, as for the sanitizer preset's GL tests.)
TEST_F(IslandProgramTest, AWindowedRunLeavesItsFontSizesForTheNextStart) {
    const std::string data = (dir / "data").string();
    const std::string run =
        "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + island +
        " --frames 3 --seed 5 --screenshot " + (dir / "shot.png").string() + " --data-dir " + data;
    ProgramRun first = Execute(run);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path list = dir / "data" / "font-sizes.txt";
    std::ifstream in(list);
    std::string line;
    bool house = false;
    while (std::getline(in, line)) house |= line.rfind("DejaVuSans-Bold ", 0) == 0;
    EXPECT_TRUE(house) << "no house face in " << list;

    std::ofstream(list, std::ios::app) << "not a size\n";
    ProgramRun again = Execute(run);
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find(list.string() + ": line"), std::string::npos) << again.output;
}
