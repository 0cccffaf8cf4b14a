// The mixer as the ear hears it: a voice plays its clip at its volume and pitch, ends with it or
// loops, fades when stopped; the buses and the master scale what they carry; a pile of loud
// voices never goes past the limiter's ceiling while a quiet mix passes untouched; with every
// voice busy the oldest effect gives way and the music plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/Mixer.h"

using engine::AudioBus;
using engine::Mixer;
using engine::SoundClip;

namespace {

constexpr int kRate = 48000;
constexpr int kFadeIn = 48;  // a millisecond

SoundClip Clip(int frames, const std::function<float(int)>& f, int rate = kRate) {
    SoundClip c;
    c.sampleRate = rate;
    for (int i = 0; i < frames; ++i) c.samples.push_back(f(i));
    return c;
}

std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

float Peak(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Mixer, AVoicePlaysItsClipAtItsVolumeAndPitchOnBothChannels) {
    // A slow ramp, so that the value at any frame tells where in the clip the voice is.
    const SoundClip ramp = Clip(4000, [](int i) { return float(i) / 8000.0f; });
    const SoundClip halfRate = Clip(
        4000, [](int i) { return float(i) / 8000.0f; }, kRate / 2);
    struct Case {
        const char* name;
        const SoundClip* clip;
        float pitch, volume;
        double clipFramesPerFrame;
    } cases[] = {
        {"as recorded", &ramp, 1, 1, 1},
        {"an octave up", &ramp, 2, 0.5f, 2},
        {"an octave down", &ramp, 0.5f, 1, 0.5},
        {"recorded at half the rate", &halfRate, 1, 1, 0.5},
    };
    for (const Case& c : cases) {
        Mixer m(kRate);
        ASSERT_TRUE(m.Play(1, c.clip, c.volume, c.pitch, AudioBus::Effects, false));
        std::vector<float> out = Render(m, 1500);
        for (int frame : {100, 700, 1400}) {
            const float expected = c.volume * float(frame * c.clipFramesPerFrame) / 8000.0f;
            EXPECT_NEAR(out[2 * frame], expected, 1e-4) << c.name << " at " << frame;
            EXPECT_EQ(out[2 * frame], out[2 * frame + 1]) << c.name;
        }
        EXPECT_LT(std::fabs(out[0]), 1e-6) << c.name << ": it fades in instead of clicking";
    }
}

TEST(Mixer, AOneShotEndsWithItsClipAndALoopComesRoundAgain) {
    const SoundClip tone = Clip(1000, [](int i) { return 0.5f * std::sin(float(i) * 0.3f); });
    Mixer once(kRate), looped(kRate);
    once.Play(1, &tone, 1, 1, AudioBus::Effects, false);
    looped.Play(1, &tone, 1, 1, AudioBus::Music, true);
    std::vector<float> a = Render(once, 3000), b = Render(looped, 3000);
    EXPECT_EQ(once.activeVoices(), 0);
    EXPECT_EQ(Peak(a, 2 * 1001), 0.0f) << "silence after the clip";
    EXPECT_EQ(looped.activeVoices(), 1);
    EXPECT_NEAR(b[2 * 2100], b[2 * 100], 1e-4) << "two loops later it is where it was";
}

TEST(Mixer, AStoppedVoiceFadesOutWithinFiveMilliseconds) {
    const SoundClip hum = Clip(48000, [](int) { return 0.5f; });
    Mixer m(kRate);
    m.Play(7, &hum, 1, 1, AudioBus::Effects, false);
    Render(m, 500);
    m.Stop(7);
    std::vector<float> out = Render(m, 500);
    EXPECT_GT(out[0], 0.45f) << "no jump down";
    EXPECT_LT(out[2 * 100], out[0]);
    EXPECT_EQ(Peak(out, 2 * 241), 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, BusesAndTheMasterScaleWhatTheyCarry) {
    const SoundClip hum = Clip(48000, [](int) { return 0.2f; });
    struct Case {
        const char* name;
        float effects, music, master, expected;
    } cases[] = {
        {"everything up", 1, 1, 1, 0.4f},      {"music off", 1, 0, 1, 0.2f},
        {"effects at half", 0.5f, 1, 1, 0.3f}, {"master at half", 1, 1, 0.5f, 0.2f},
        {"master off", 1, 1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Mixer m(kRate);
        m.Play(1, &hum, 1, 1, AudioBus::Effects, false);
        m.Play(2, &hum, 1, 1, AudioBus::Music, true);
        m.SetBusVolume(AudioBus::Effects, c.effects);
        m.SetBusVolume(AudioBus::Music, c.music);
        m.SetMasterVolume(c.master);
        std::vector<float> out = Render(m, 2000);  // past the first block's glide
        EXPECT_NEAR(out[2 * 1000], c.expected, 1e-5) << c.name;
    }
}

TEST(Mixer, LoudPilesStayUnderTheCeilingAndQuietMixesPassUntouched) {
    const SoundClip loud = Clip(9600, [](int i) { return std::sin(float(i) * 0.05f); });
    const SoundClip quiet = Clip(9600, [](int i) { return 0.1f * std::sin(float(i) * 0.05f); });
    struct Case {
        const char* name;
        const SoundClip* clip;
        int voices;
        bool limited;
    } cases[] = {
        {"one quiet voice", &quiet, 1, false},
        {"eight quiet voices", &quiet, 8, false},
        {"one full-scale voice", &loud, 1, true},
        {"forty full-scale voices", &loud, 40, true},
    };
    for (const Case& c : cases) {
        Mixer m(kRate);
        for (int v = 0; v < c.voices; ++v)
            m.Play(std::uint32_t(v + 1), c.clip, 1, 1, AudioBus::Effects, false);
        std::vector<float> out = Render(m, 9000);
        EXPECT_LE(Peak(out), Mixer::kCeiling + 1e-6f) << c.name;
        const float unlimitedPeak = float(c.voices) * (c.clip == &loud ? 1.0f : 0.1f);
        if (c.limited) {
            EXPECT_GT(Peak(out), 0.8f * Mixer::kCeiling) << c.name << ": turned down, not silenced";
        } else {
            EXPECT_NEAR(Peak(out), unlimitedPeak, 1e-3) << c.name;
            EXPECT_NEAR(out[2 * 5000], float(c.voices) * c.clip->samples[5000], 1e-5) << c.name;
        }
    }
}

TEST(Mixer, WithEveryVoiceBusyTheOldestEffectGivesWayAndTheMusicPlaysOn) {
    const SoundClip music = Clip(48000, [](int) { return 0.001f; });
    const SoundClip hum = Clip(48000, [](int) { return 0.001f; });
    Mixer m(kRate);
    m.Play(1000, &music, 1, 1, AudioBus::Music, true);
    for (int v = 1; v < Mixer::kVoices; ++v)
        m.Play(std::uint32_t(v), &hum, 1, 1, AudioBus::Effects, false);
    Render(m, 256);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
    m.Play(5000, &hum, 1, 1, AudioBus::Effects, false);  // takes the place of effect 1
    Render(m, 256);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
    m.Stop(1);  // gone already: nothing to stop
    for (int v = 2; v < Mixer::kVoices; ++v) m.Stop(std::uint32_t(v));
    Render(m, 1000);
    EXPECT_EQ(m.activeVoices(), 2) << "the music and the newest effect";
    m.Stop(5000);
    std::vector<float> out = Render(m, 1000);
    EXPECT_EQ(m.activeVoices(), 1);
    EXPECT_NEAR(out[2 * 900], 0.001f, 1e-6) << "the music is still there";
}

}  // namespace
