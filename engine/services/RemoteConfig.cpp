#include "engine/services/RemoteConfig.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/ContentJson.h"
#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr auto kDumpErrors = nlohmann::json::error_handler_t::replace;
}

RemoteConfig::RemoteConfig(std::filesystem::path dataDir, std::filesystem::path contentDir,
                           double delaySeconds)
    : dataDir_(std::move(dataDir)), contentDir_(std::move(contentDir)), delay_(delaySeconds) {}

void RemoteConfig::Fetch() {
    if (fetched_) return;
    fetched_ = true;
    std::filesystem::path local = dataDir_.empty() ? std::filesystem::path() : dataDir_ / kFileName;
    std::filesystem::path shipped =
        contentDir_.empty() ? std::filesystem::path() : contentDir_ / kFileName;
    // The shipped file may sit in a package, where only reading it tells whether it is there.
    bool found = !local.empty() && Read(local);
    if (!found && !shipped.empty()) found = Read(shipped);
    if (!found && !shipped.empty())
        Log::Warning("remote config: no " + std::string(kFileName) + " in " + contentDir_.string() +
                     "; using defaults");
    ready_ = delay_ == 0;
}

bool RemoteConfig::Read(const std::filesystem::path& file) {
    auto broken = [&](const std::string& why) {
        Log::Warning("remote config: " + file.string() + " " + why + "; using defaults");
        return true;
    };
    std::string text, why;
    FileRead::Result read = ContentReader::Read(file, text, why);
    if (read == FileRead::Result::Missing) return false;
    source_ = file;
    if (read != FileRead::Result::Ok) return broken("cannot be read: " + why);
    nlohmann::json doc;
    ContentError error;
    if (!ContentJson::Parse(text, doc, error))
        return broken("is not valid JSON: " + error.message +
                      (error.field.empty() ? "" : " at '" + error.field + "'"));
    if (!doc.is_object()) return broken("is not a JSON object");
    for (const auto& [key, value] : doc.items()) {
        if (value.is_null()) continue;
        values_[key] =
            value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, kDumpErrors);
    }
    content_ = doc.dump(-1, ' ', false, kDumpErrors);
    return true;
}

void RemoteConfig::Tick(double unscaledSeconds) {
    if (!fetched_ || ready_ || delay_ < 0) return;
    elapsed_ += unscaledSeconds;
    // With a delay of 2 and ticks of 0.5 seconds, the fourth tick makes it ready.
    if (elapsed_ >= delay_) ready_ = true;
}

std::string RemoteConfig::Content() const { return ready_ ? content_ : "{}"; }

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
    if (!ready_) return std::string(fallback);
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

}  // namespace engine
