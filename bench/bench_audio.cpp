// The cost of the mix: one 60-frames-a-second frame of sound (800 stereo samples at 48 kHz)
// with 0, 8, 32 and 64 voices playing the shipped clips at assorted pitches (so every voice
// resamples), through the limiter. The floor is the same 800 frames of one clip copied out with
// no mixing at all, to read the others against. Goal: at most 0.2 ms a frame with 32 voices
// (the "budget" counter is the share of that taken; 1 is the limit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {

constexpr int kFrameSamples = 800;
constexpr double kBudgetSeconds = 0.2e-3;

const std::vector<std::shared_ptr<engine::SoundClip>>& ShippedClips() {
    static std::vector<std::shared_ptr<engine::SoundClip>> clips = [] {
        engine::RegisterAudioTypes();
        engine::Assets::SetContentRoot(engine::Assets::DefaultContentRoot());
        std::vector<std::shared_ptr<engine::SoundClip>> out;
        for (const char* name :
             {"Chop", "Clink", "TreeFall", "RockBreak", "Pop", "Coin", "Purchase", "Knock",
              "Launch", "Splash", "Jump", "LevelCompleted", "TimeUp", "Tap", "Music"})
            if (auto c =
                    engine::Assets::LoadShared<engine::SoundClip>(std::string("Audio/") + name))
                out.push_back(c);
        if (out.empty()) engine::Log::Error("bench_audio: no shipped sounds found");
        return out;
    }();
    return clips;
}

void BM_MixFrame(benchmark::State& state) {
    const auto& clips = ShippedClips();
    if (clips.empty()) {
        state.SkipWithError("no shipped sounds");
        return;
    }
    const int voices = int(state.range(0));
    engine::Mixer mixer(48000);
    // Looping, so that the count stays the same however long the run.
    for (int v = 0; v < voices; ++v)
        mixer.Play(std::uint32_t(v + 1), clips[size_t(v) % clips.size()].get(), 0.1f,
                   0.8f + 0.013f * float(v),
                   v == 0 ? engine::AudioBus::Music : engine::AudioBus::Effects, true);
    std::vector<float> out(2 * kFrameSamples);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    if (mixer.activeVoices() != voices) state.SkipWithError("not every voice was playing");
    state.counters["voices"] = voices;
    state.counters["budget"] =
        benchmark::Counter(double(state.iterations()) * kBudgetSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixFrame)->Arg(0)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// The floor: one clip's samples copied out to both channels, nothing summed, no limiter.
void BM_CopyFrameFloor(benchmark::State& state) {
    const auto& clips = ShippedClips();
    if (clips.empty()) {
        state.SkipWithError("no shipped sounds");
        return;
    }
    const engine::SoundClip& clip = *clips.back();
    std::vector<float> out(2 * kFrameSamples);
    size_t at = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrameSamples; ++i) {
            out[size_t(2 * i)] = out[size_t(2 * i + 1)] = clip.samples[at];
            at = at + 1 == clip.samples.size() ? 0 : at + 1;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CopyFrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
