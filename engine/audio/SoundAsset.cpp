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
    if (!IsPathInsideAssetFolder(clip)) {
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
