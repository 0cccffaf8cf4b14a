#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

extern char** environ;

namespace {

pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd,
            const std::filesystem::path& input = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads `input`, or nothing at all: never the terminal of whoever runs the tests.
    std::string in = input.empty() ? std::string("/dev/null") : input.string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool ReadSome(int fd, std::string& into) {
    char buf[4096];
    ssize_t n;
    do n = read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    // End of output (0) and a read error (-1) look the same to callers: both mean there is nothing
    // more to read.
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
}

}  // namespace

std::optional<std::filesystem::path> StoreToolPath() {
    const char* dir = std::getenv("ISLAND_BIN_DIR");
    if (!dir || !*dir) return std::nullopt;
    return std::filesystem::path(dir) / "island-store";
}

ToolRun RunStoreTool(const std::vector<std::string>& args, const std::filesystem::path& input) {
    ToolRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    std::vector<std::string> argv{StoreToolPath()->string()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = Spawn(argv, out[1], err[1], input);
    close(out[1]);
    close(err[1]);
    // Both pipes at once, so that a chatty stderr cannot block the child.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (pid > 0 && open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
                if (!ReadSome(fds[i].fd, i == 0 ? run.out : run.err)) {
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = Spawn(argv, out[1], -1);
    close(out[1]);
    out_ = out[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        Wait();
    }
    if (out_ >= 0) close(out_);
}

std::optional<std::string> ChildProcess::ReadLine() {
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        // A last line without a newline is not returned here; it stays in buffer_, where ReadRest
        // finds it.
        if (!ReadSome(out_, buffer_)) return std::nullopt;
    }
}

void ChildProcess::Kill(int signal) {
    if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

int ChildProcess::Wait() {
    int status = 0;
    if (pid_ > 0 && !reaped_) {
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }
    return status;
}

std::string ChildProcess::ReadRest() {
    while (ReadSome(out_, buffer_)) {
    }
    return std::exchange(buffer_, {});
}
