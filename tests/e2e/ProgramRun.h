// Runs a shell command the way a player or tester would and keeps what it printed, for the
// tests that drive the built programs from outside.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
    int exitCode = -1;   // -1 when it could not be started or did not exit by itself
    std::string output;  // stdout and stderr together
};

inline ProgramRun Execute(const std::string& command) {
    ProgramRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
