// The analytics service as the game sees it: start-up, remote configuration and level
// progression events. The build ships LocalAnalytics; tests may put in their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

struct ProgressionRecord {
    std::string time;  // ISO-8601 UTC, e.g. 2024-05-01T12:34:56.789Z
    ProgressionStatus status = ProgressionStatus::Start;
    std::string name;
    std::optional<int> score;
};

// Main thread only. Services get no clock of their own: the frame loop calls Tick once per
// frame, before the frame's components run, with the unscaled seconds since the last frame.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void Initialise() = 0;  // starts fetching remote configuration
    virtual bool IsRemoteConfigReady() const = 0;
    virtual std::string RemoteConfigContent() const = 0;  // the configuration as JSON text
    // The configuration's value for `key`, or `defaultValue` when absent or not yet ready.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view name) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view name, int score) = 0;

    virtual void Tick(double unscaledSeconds) { (void)unscaledSeconds; }
};

}  // namespace engine
