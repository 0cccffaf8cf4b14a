// Sounds in content: resources/PATH.json holds {"type": "Sound", "clip": "NAME.wav", "volume":
// 0.8}, the WAVE file lying beside it (the clip path is relative to the file's folder); "volume" is
// optional (1). Loaded with Assets::LoadShared<SoundClip>("Audio/Chop").
#pragma once

namespace engine {

struct SoundAsset {
    static void Register();  // the "Sound" asset type
    static constexpr double kMaxSeconds =
        600;  // longer clips are refused (a clip is kept whole, as floats)
};

}  // namespace engine
