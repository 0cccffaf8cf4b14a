#include "engine/core/Log.h"

// Stack traces where the C library offers them (glibc, Apple's); Android's Bionic and others log
// without one.
#if defined(__GLIBC__) || defined(__APPLE__)
#include <execinfo.h>
#define ISLAND_HAVE_BACKTRACE 1
#endif

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::recursive_mutex mutex;  // a listener may log again
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextHandle = 1;
    bool echo = true;
};

LogState& State() {
    static LogState* s = new LogState;  // never destroyed: logging works during static teardown
    return *s;
}

std::string CaptureStack() {
#ifndef ISLAND_HAVE_BACKTRACE
    return {};
#else
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    for (int i = 2; i < n && names; ++i) {  // skip the log's own frames
        out += names[i];
        out += '\n';
    }
    std::free(names);
    return out;
#endif
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "log";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
        case LogType::Assert:
            return "assert";
    }
    return "log";
}

void Log::Write(LogType type, std::string_view text) {
    LogMessage msg{type, std::string(text), {}};
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) {
        msg.stackTrace = CaptureStack();
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        if (type == LogType::Log)
            std::fprintf(stderr, "%s\n", msg.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.text.c_str());
    }
    auto listeners = s.listeners;  // a listener may add or remove listeners
    for (auto& [handle, fn] : listeners) fn(msg);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int h = s.nextHandle++;
    s.listeners.emplace_back(h, std::move(listener));
    return h;
}

void Log::RemoveListener(int handle) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An unknown handle matches nothing, so removing twice changes nothing.
    std::erase_if(s.listeners, [handle](const auto& p) { return p.first == handle; });
}

void Log::SetEcho(bool toStderr) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

}  // namespace engine
