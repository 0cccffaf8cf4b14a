#include "engine/audio/SoundAsset.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Assets.h"

namespace engine {

namespace {

// Inside the asset's own folder: relative, no empty, "." or ".." parts.
bool ValidClipPath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    for (size_t start = 0;;) {
        const size_t slash = p.find('/', start);
        const std::string_view part =
            p.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::shared_ptr<SoundClip> LoadSound(const nlohmann::json& doc, AssetReader& reader) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "clip" && it.key() != "volume") {
            reader.Fail(it.key(), "unknown key (a sound has \"clip\" and \"volume\")",
                        ContentError::Kind::Malformed);
            return nullptr;
        }
    if (!doc.contains("clip") || !doc["clip"].is_string()) {
        reader.Fail("clip", "expected the WAVE file's name, e.g. \"Chop.wav\"");
        return nullptr;
    }
    const std::string clip = doc["clip"].get<std::string>();
    if (!ValidClipPath(clip)) {
        reader.Fail("clip", "'" + clip + "' must be a path inside the sound's folder");
        return nullptr;
    }
    float volume = 1;
    if (doc.contains("volume")) {
        const nlohmann::json& v = doc["volume"];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > 1) {
            reader.Fail("volume", "expected a number from 0 to 1, got " + v.dump(),
                        ContentError::Kind::BadValue);
            return nullptr;
        }
        volume = v.get<float>();
    }
    auto sound = std::make_shared<SoundClip>();
    const std::filesystem::path folder = std::filesystem::path(reader.file()).parent_path();
    std::string error;
    if (!WavFile::Read(std::filesystem::path(Assets::contentRoot()) / folder / clip, *sound,
                       &error)) {
        reader.Fail("clip", error, ContentError::Kind::MissingAsset);
        return nullptr;
    }
    if (sound->seconds() > SoundAsset::kMaxSeconds) {
        reader.Fail(
            "clip",
            "'" + clip + "' is longer than " + std::to_string(int(SoundAsset::kMaxSeconds)) + " s",
            ContentError::Kind::BadValue);
        return nullptr;
    }
    sound->volume = volume;
    return sound;
}

}  // namespace

void SoundAsset::Register() { Assets::RegisterType<SoundClip>("Sound", LoadSound); }

}  // namespace engine
