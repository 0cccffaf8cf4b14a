// Remote configuration served from local files: the data directory's remote-config.json when
// a tester put one there, else the shipped content/remote-config.json. It turns ready only
// after a set delay, so that a slow or absent service can be played through.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfig {
public:
    static constexpr const char* kFileName = "remote-config.json";

    // Either directory may be empty (not looked in). delaySeconds: 0 ready as soon as
    // fetched, > 0 ready once that much unscaled time has been ticked, < 0 never ready.
    RemoteConfig(std::filesystem::path dataDir, std::filesystem::path contentDir,
                 double delaySeconds);

    void Fetch();                       // reads the file; a second call does nothing
    void Tick(double unscaledSeconds);  // counts towards the delay once fetched
    bool IsReady() const { return ready_; }

    // Until ready: "{}" and the fallback, as a service that has not answered yet.
    std::string Content() const;  // compact JSON of the whole object
    // A string value as it is; any other JSON value (number, bool, array, object) as its JSON
    // text, e.g. 3 gives "3"; null counts as absent.
    std::string GetString(std::string_view key, std::string_view fallback) const;
    const std::filesystem::path& Source() const { return source_; }  // the file read, if any

private:
    bool Read(const std::filesystem::path& file);  // false when the file is not there

    std::filesystem::path dataDir_, contentDir_, source_;
    double delay_ = 0, elapsed_ = 0;
    bool fetched_ = false, ready_ = false;
    std::string content_ = "{}";
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
