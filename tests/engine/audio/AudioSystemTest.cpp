// The audio system as the game uses it, writing its file: a sound played in a frame starts at
// that frame's first sample; the file holds the run's time exactly; the switch silences music and
// effects and brings the music back; the same music again plays on; a sound that cannot be
// loaded is one logged error, not one a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kFrame = 800;  // samples in a 1/60 s frame at 48 kHz

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterAudioTypes();
        std::filesystem::create_directories(dir / "resources/Audio");
        Sound("Beep", std::vector<std::int16_t>(4800, 16000), 0.5);  // a tenth of a second at 0.244
        Sound("Hum", std::vector<std::int16_t>(2400, 8000), 1);      // loops in the music
        engine::Assets::SetContentRoot(dir.path().string());
    }
    void TearDown() override {
        engine::Assets::SetContentRoot(engine::Assets::DefaultContentRoot());
    }

    void Sound(const std::string& name, const std::vector<std::int16_t>& samples, double volume) {
        std::ofstream(dir / ("resources/Audio/" + name + ".wav"), std::ios::binary)
            << wavtest::Build(samples);
        std::ofstream(dir / ("resources/Audio/" + name + ".json"))
            << R"({"type": "Sound", "clip": ")" << name << R"(.wav", "volume": )" << volume << "}";
    }
    // Runs `frames` frames, calling f(frame) before each (frame 0 first).
    template <class F>
    engine::SoundClip Run(int frames, F&& f) {
        {
            engine::Runtime runtime;
            engine::AudioSettings s;
            s.outFile = dir / "out.wav";
            auto& audio = runtime.AddSubsystem<engine::AudioSystem>(s);
            for (int k = 0; k < frames; ++k) {
                f(k);
                runtime.RunFrame(1.0f / 60);
            }
            EXPECT_TRUE(audio.Finish());
        }
        engine::SoundClip out;
        std::string error;
        EXPECT_TRUE(engine::WavFile::Read(dir / "out.wav", out, &error)) << error;
        return out;
    }
    static int FirstSound(const engine::SoundClip& c) {
        for (size_t i = 0; i < c.frames(); ++i)
            if (std::fabs(c.samples[2 * i]) > 1e-3) return int(i);
        return -1;
    }

    TempDir dir;
};

TEST_F(AudioSystemTest, ASoundPlayedInAFrameStartsAtThatFramesFirstSample) {
    for (int frame : {0, 1, 7, 30}) {
        engine::SoundClip out = Run(40, [&](int k) {
            if (k == frame) {
                EXPECT_NE(engine::Audio::Play("Audio/Beep"), 0u);
            }
        });
        EXPECT_EQ(out.frames(), size_t(40 * kFrame))
            << "the file holds the run's 40 frames exactly";
        EXPECT_EQ(out.sampleRate, 48000);
        const int onset = FirstSound(out);
        EXPECT_GE(onset, frame * kFrame) << "played in frame " << frame;
        EXPECT_LT(onset, frame * kFrame + 48)
            << "played in frame " << frame << " (within the fade-in)";
        // The asset's volume (0.5) times the clip's level.
        EXPECT_NEAR(out.samples[2 * (frame * kFrame + 1000)], 0.5f * 16000 / 32768, 1e-3);
    }
}

TEST_F(AudioSystemTest, TheSwitchSilencesEverythingAndBringsTheMusicBack) {
    engine::SoundClip out = Run(60, [](int k) {
        if (k == 0) engine::Audio::PlayMusic("Audio/Hum");
        if (k == 10) engine::Audio::SetEnabled(false);
        if (k == 12) {
            EXPECT_EQ(engine::Audio::Play("Audio/Beep"), 0u) << "nothing plays while off";
        }
        if (k == 15) engine::Audio::PlayMusic("Audio/Hum");  // a scene reload asks again: still off
        if (k == 30) engine::Audio::SetEnabled(true);
        if (k == 40) engine::Audio::PlayMusic("Audio/Hum");  // the same loop plays on
    });
    auto level = [&](int frame) { return out.samples[2 * (frame * kFrame + 400)]; };
    EXPECT_NEAR(level(5), 8000.0f / 32768, 1e-3) << "the music";
    for (int k : {11, 12, 20, 29}) EXPECT_EQ(level(k), 0.0f) << "frame " << k;
    EXPECT_NEAR(level(31), 8000.0f / 32768, 1e-3) << "back on";
    // Asked again, the loop carries on: no fade in at the start of frame 40.
    EXPECT_NEAR(out.samples[2 * (40 * kFrame + 2)], 8000.0f / 32768, 1e-3);
}

TEST_F(AudioSystemTest, ASoundThatCannotBeLoadedIsOneErrorNamingItAndTheRunGoesOn) {
    LogCapture log;
    engine::SoundClip out =
        Run(10, [](int) { EXPECT_EQ(engine::Audio::Play("Audio/Missing"), 0u); });
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << log.All();
    EXPECT_NE(log.All().find("Audio/Missing"), std::string::npos) << log.All();
    EXPECT_EQ(FirstSound(out), -1);
}

TEST(Audio, WithoutAnAudioSystemEveryCallIsANoOp) {
    ASSERT_EQ(engine::AudioSystem::Current(), nullptr);
    EXPECT_EQ(engine::Audio::Play("Audio/Chop"), 0u);
    engine::Audio::PlayMusic("Audio/Music");
    engine::Audio::SetEnabled(false);
    EXPECT_TRUE(engine::Audio::Enabled());
}

// Opening the sound device can take a tenth of a second: the first picture does not wait for
// it, and the sound starts at the end of the first frame.
TEST_F(AudioSystemTest, TheDeviceOpensAtTheEndOfTheFirstFrame) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    const std::string before = was ? was : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that always opens, and plays nothing
    {
        engine::Runtime runtime;
        engine::AudioSettings s;
        s.device = true;
        auto& audio = runtime.AddSubsystem<engine::AudioSystem>(s);
        EXPECT_FALSE(audio.deviceOpen()) << "opened before the first frame";
        runtime.RunFrame(1.0f / 60);
        EXPECT_TRUE(audio.deviceOpen());
    }
    if (was)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
