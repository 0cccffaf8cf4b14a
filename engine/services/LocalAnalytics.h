// The analytics service this build ships: progression events go to analytics.jsonl in the
// data directory (one JSON object a line, flushed per event), and to the log only when asked;
// remote configuration comes from local files (RemoteConfig).
#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"

namespace engine {

struct LocalAnalyticsSettings {
    std::filesystem::path dataDir;     // where analytics.jsonl goes; empty: memory and log only
    std::filesystem::path contentDir;  // the shipped content folder; empty: no shipped config
    double remoteConfigDelay = 0;      // seconds until remote configuration is ready; < 0 never
    bool echoToLog = false;            // also write each event to the log (--verbose)
};

class LocalAnalytics : public Analytics {
public:
    static constexpr const char* kEventFile = "analytics.jsonl";
    static constexpr size_t kEventMemory = 1024;  // events kept for Events(), newest last

    explicit LocalAnalytics(LocalAnalyticsSettings settings);
    ~LocalAnalytics() override;

    void Initialise() override;
    bool IsRemoteConfigReady() const override;
    std::string RemoteConfigContent() const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    // Lines look like
    // {"t":"2024-05-01T12:34:56.789Z","status":"complete","name":"level_00001","score":12}; without
    // a score there is no "score" key. Events before Initialise are kept all the same.
    void ProgressionEvent(ProgressionStatus status, std::string_view name) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view name, int score) override;
    void Tick(double unscaledSeconds) override;

    std::vector<ProgressionRecord> Events() const;  // the latest events, oldest first
    bool IsInitialised() const { return initialised_; }

private:
    void Record(ProgressionStatus status, std::string_view name, std::optional<int> score);

    LocalAnalyticsSettings settings_;
    RemoteConfig remoteConfig_;
    bool initialised_ = false;
    std::deque<ProgressionRecord> events_;
    std::FILE* file_ = nullptr;
    bool fileFailed_ = false;  // reported once; events still reach memory and the log
};

}  // namespace engine
