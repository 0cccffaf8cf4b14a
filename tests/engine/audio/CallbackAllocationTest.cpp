// The audio callback allocates nothing: every operator new of this test program is counted, and
// the count must not move while 32 voices are started, stopped and mixed, through the mixer and
// through both ways the device's callback fills its buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Our own pair throughout, so malloc and free do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Every form replaced, so that no block from the library's own forms meets our free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::AudioBus;

// Counts the allocations made while f runs.
template <class F>
long AllocationsIn(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}

engine::SoundClip Tone(int frames) {
    engine::SoundClip c;
    for (int i = 0; i < frames; ++i) c.samples.push_back(0.3f * std::sin(float(i) * 0.07f));
    return c;
}

TEST(AudioCallback, MixingThirtyTwoVoicesAllocatesNothing) {
    const engine::SoundClip clip = Tone(4800);
    engine::Mixer mixer(48000);
    std::vector<float> out(2 * 1024);
    // The counter works: a vector's growth is seen.
    EXPECT_GT(AllocationsIn([] { std::vector<int> v(100); }), 0);
    const long n = AllocationsIn([&] {
        for (int round = 0; round < 20; ++round) {
            for (std::uint32_t v = 0; v < 32; ++v)
                mixer.Play(round * 100 + v + 1, &clip, 0.5f, 0.5f + 0.05f * float(v),
                           AudioBus::Effects, v % 4 == 0);
            mixer.Mix(out.data(), 512);
            for (std::uint32_t v = 0; v < 32; v += 2) mixer.Stop(round * 100 + v + 1);
            mixer.SetBusVolume(AudioBus::Music, 0.5f);
            mixer.Mix(out.data(), 1024);
        }
    });
    EXPECT_EQ(n, 0);
}

TEST(AudioCallback, TheDeviceCallbackAllocatesNothingWhetherItMixesOrPlaysTheFramesMix) {
    TempDir dir;
    const engine::SoundClip clip = Tone(48000);
    std::vector<float> buffer(2 * 512);
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    const int size = int(buffer.size() * sizeof(float));
    for (bool withFile : {false, true}) {
        engine::Runtime runtime;
        engine::AudioSettings settings;
        if (withFile) settings.outFile = dir / "out.wav";
        auto& audio = runtime.AddSubsystem<engine::AudioSystem>(settings);
        for (std::uint32_t v = 0; v < 32; ++v)
            audio.mixer().Play(v + 1, &clip, 0.2f, 1, AudioBus::Effects, false);
        if (withFile) runtime.RunFrame(1.0f / 60);  // the frame's mix, for the callback to play
        const long n = AllocationsIn([&] {
            for (int i = 0; i < 50; ++i) engine::AudioSystem::FillDevice(&audio, bytes, size);
        });
        EXPECT_EQ(n, 0) << (withFile ? "playing the frames' mix" : "mixing");
    }
}

}  // namespace
