// The platform log: every message has a kind, a text and a stack trace, goes to stderr and
// to every listener (the on-screen error log subscribes to it).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

const char* LogTypeName(LogType type);  // "log", "warning", ...

struct LogMessage {
    LogType type = LogType::Log;
    std::string text;
    std::string stackTrace;  // filled for errors, exceptions and asserts
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    static void Message(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }
    static void Assert(bool condition, std::string_view text) {
        if (!condition) Write(LogType::Assert, text);
    }
    static void Write(LogType type, std::string_view text);

    static int AddListener(Listener listener);  // returns a handle for RemoveListener
    static void RemoveListener(int handle);
    static void SetEcho(bool toStderr);  // tests turn the stderr copy off
};

}  // namespace engine
