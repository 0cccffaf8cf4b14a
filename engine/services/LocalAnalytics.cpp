#include "engine/services/LocalAnalytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/DataDir.h"

namespace engine {

namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    int millis =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", millis < 0 ? 0 : millis);
    return buf;
}

}  // namespace

LocalAnalytics::LocalAnalytics(LocalAnalyticsSettings settings)
    : settings_(std::move(settings)),
      remoteConfig_(settings_.dataDir, settings_.contentDir, settings_.remoteConfigDelay) {}

LocalAnalytics::~LocalAnalytics() {
    if (file_) std::fclose(file_);
}

void LocalAnalytics::Initialise() {
    // Later calls do nothing, so the fetch is started once.
    if (initialised_) return;
    initialised_ = true;
    remoteConfig_.Fetch();
}

bool LocalAnalytics::IsRemoteConfigReady() const { return remoteConfig_.IsReady(); }
std::string LocalAnalytics::RemoteConfigContent() const { return remoteConfig_.Content(); }

std::string LocalAnalytics::GetString(std::string_view key, std::string_view defaultValue) const {
    return remoteConfig_.GetString(key, defaultValue);
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view name) {
    Record(status, name, std::nullopt);
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view name, int score) {
    Record(status, name, score);
}

void LocalAnalytics::Tick(double unscaledSeconds) { remoteConfig_.Tick(unscaledSeconds); }

std::vector<ProgressionRecord> LocalAnalytics::Events() const {
    return {events_.begin(), events_.end()};
}

void LocalAnalytics::Record(ProgressionStatus status, std::string_view name,
                            std::optional<int> score) {
    ProgressionRecord rec{UtcNow(), status, std::string(name), score};
    nlohmann::ordered_json line;  // keeps t, status, name, score in that order
    line["t"] = rec.time;
    line["status"] = ProgressionStatusName(status);
    line["name"] = rec.name;
    if (score) line["score"] = *score;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    events_.push_back(std::move(rec));
    if (events_.size() > kEventMemory) events_.pop_front();
    // A player's terminal is no place for them; --verbose shows them.
    if (settings_.echoToLog) Log::Message("analytics: " + text);

    if (settings_.dataDir.empty() || fileFailed_) return;
    if (!file_) {
        std::string error;
        std::filesystem::path path = settings_.dataDir / kEventFile;
        if (DataDir::Ensure(settings_.dataDir, &error)) {
            file_ = std::fopen(path.c_str(), "a");
            if (!file_) error = std::strerror(errno);
        }
        if (!file_) {
            fileFailed_ = true;
            Log::Error("analytics: cannot write " + path.string() + " (" + error +
                       "); events are kept in memory only");
            return;
        }
    }
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        fileFailed_ = true;
        Log::Error("analytics: writing " + (settings_.dataDir / kEventFile).string() + " failed (" +
                   std::strerror(errno) + "); events are kept in memory only");
    }
}

}  // namespace engine
