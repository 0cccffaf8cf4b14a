// A sound ready to mix: its samples as floats in -1..1, interleaved when stereo, at the rate
// they were recorded at (the mixer steps through them at rate ratio times pitch). Read-only once
// loaded, so the audio thread may read it while the game thread holds it.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct SoundClip {
    int sampleRate = 48000;
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // frames() * channels values
    float volume = 1;            // the asset's own level, 0..1, times each play's volume

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

}  // namespace engine
