// The mixer: a fixed set of voices, each a clip played at its own volume and pitch on one of two
// buses (effects, music), summed, scaled by the master volume and held under full scale by a
// limiter. The game thread sends commands through a lock-free queue; Mix applies them and
// renders, allocating nothing and taking no lock, so it can run in the device's callback.
//
// Threads: the command calls on one thread (the game's), Mix on one other (or the same).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SpscRing.h"

namespace engine {

enum class AudioBus : std::uint8_t { Effects, Music };

class Mixer {
public:
    static constexpr int kVoices = 64;
    static constexpr float kCeiling = 0.89f;  // the limiter's ceiling, about -1 dBFS
    static constexpr int kBlock = 256;        // frames mixed at a time

    explicit Mixer(int sampleRate = 48000);

    // Commands, queued for the next Mix; false when the queue is full (the command is dropped).
    // A clip must stay alive while a voice may play it. `voiceId` (not 0) names the voice for
    // Stop; with every voice busy, the effect that has played longest gives way.
    bool Play(std::uint32_t voiceId, const SoundClip* clip, float volume, float pitch, AudioBus bus,
              bool loop);
    bool Stop(std::uint32_t voiceId);  // fades out over a few milliseconds
    bool StopAll();
    bool SetMasterVolume(float volume);  // 0..1
    bool SetBusVolume(AudioBus bus, float volume);

    // Applies the queued commands, then writes `frames` interleaved stereo frames.
    void Mix(float* stereo, int frames);

    int sampleRate() const { return sampleRate_; }
    int activeVoices() const {
        return activeVoices_.load(std::memory_order_relaxed);
    }  // after the last Mix

private:
    enum class Op : std::uint8_t { Play, Stop, StopAll, Master, Bus };
    struct Command {
        Op op = Op::Play;
        AudioBus bus = AudioBus::Effects;
        bool loop = false;
        std::uint32_t voiceId = 0;
        const SoundClip* clip = nullptr;
        float volume = 1, pitch = 1;
    };
    struct Voice {
        const SoundClip* clip = nullptr;  // null: free
        std::uint32_t id = 0;
        std::uint64_t started = 0;  // order of starting, for stealing the oldest
        double position = 0;        // in clip frames
        double step = 1;            // clip frames per output frame
        float gain = 1;             // volume times the clip's own
        float ramp = 0;             // 0..1: fades in at the start, out when stopping
        bool stopping = false;
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
    };

    void Apply(const Command& c);
    void Start(const Command& c);
    void MixVoice(Voice& v, float busGain0, float busGain1, int frames);
    void MixBlock(float* stereo, int frames);

    int sampleRate_;
    SpscRing<Command, 512> commands_;
    std::array<Voice, kVoices> voices_{};
    std::array<float, 2 * kBlock> sum_{};
    std::uint64_t starts_ = 0;
    float master_ = 1, masterNow_ = 1;
    std::array<float, 2> bus_{1, 1}, busNow_{1, 1};
    float limiterGain_ = 1;
    float releasePerFrame_;  // how far the limiter's gain recovers a frame
    float rampPerFrame_;     // fade in and out speed
    std::atomic<int> activeVoices_{0};
};

}  // namespace engine
