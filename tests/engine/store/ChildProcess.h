// Runs island-store (found through ISLAND_BIN_DIR, which CTest sets) as a child process:
// either to the end, collecting its output, or line by line until the test kills it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

std::optional<std::filesystem::path> StoreToolPath();  // empty when ISLAND_BIN_DIR is unset

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// Standard input comes from the file `input` (nothing when empty).
ToolRun RunStoreTool(const std::vector<std::string>& args, const std::filesystem::path& input = {});

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);  // stdout piped to us
    ~ChildProcess();  // kills and reaps if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    std::optional<std::string> ReadLine();  // blocks; empty at end of output
    void Kill(int signal);
    int Wait();              // the wait status
    std::string ReadRest();  // what is left in the pipe after the child is gone

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool reaped_ = false;
};
