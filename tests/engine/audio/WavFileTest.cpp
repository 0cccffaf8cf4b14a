// WAVE files in and out: the clips the game ships are read sample for sample, broken files are
// refused with a reason, and the run's output file reads back as what was written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/WavFile.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempDir.h"

using engine::SoundClip;
using engine::WavFile;

namespace {

TEST(WavFile, SamplesComeInAsFloatsPastChunksItDoesNotKnow) {
    SoundClip clip;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(wavtest::Build({0, 16384, -32768, 32767}, {}, true), clip, &error))
        << error;
    EXPECT_EQ(clip.sampleRate, 48000);
    EXPECT_EQ(clip.channels, 1);
    ASSERT_EQ(clip.samples.size(), 4u);
    EXPECT_FLOAT_EQ(clip.samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.samples[2], -1.0f);
    EXPECT_NEAR(clip.samples[3], 1.0f, 1e-4);

    wavtest::Format stereo;
    stereo.channels = 2;
    stereo.rate = 22050;
    ASSERT_TRUE(WavFile::Parse(wavtest::Build({1, 2, 3, 4, 5}, stereo), clip, &error)) << error;
    EXPECT_EQ(clip.frames(), 2u) << "a half frame at the end is dropped";
    EXPECT_EQ(clip.sampleRate, 22050);
}

TEST(WavFile, BrokenFilesAreRefusedSayingWhy) {
    wavtest::Format f24;
    f24.bits = 24;
    wavtest::Format floats;
    floats.format = 3;
    wavtest::Format six;
    six.channels = 6;
    wavtest::Format slow;
    slow.rate = 100;
    std::string good = wavtest::Build({1, 2, 3});
    std::string truncated = good.substr(0, good.size() - 2);
    std::string noData = good.substr(0, 36);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a WAVE file"},
        {"a PNG", "\x89PNG\r\n\x1a\n0000", "not a WAVE file"},
        {"24-bit", wavtest::Build({1}, f24), "24-bit"},
        {"float samples", wavtest::Build({1}, floats), "only PCM"},
        {"six channels", wavtest::Build({1}, six), "6 channels"},
        {"100 Hz", wavtest::Build({1}, slow), "out of range"},
        {"cut short", truncated, "runs past the end"},
        {"no data chunk", noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        SoundClip clip;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, clip, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(WavWriter, WhatIsWrittenReadsBackWithTheHeaderUpToDateAfterEachFlush) {
    TempDir dir;
    const auto file = dir / "out.wav";
    engine::WavWriter w;
    ASSERT_TRUE(w.Open(file, 48000, nullptr));
    const float first[] = {0.5f, -0.5f, 2.0f, -2.0f};  // the second frame is clamped
    w.Write(first, 2);
    w.Flush();
    SoundClip clip;
    std::string error;
    ASSERT_TRUE(WavFile::Read(file, clip, &error)) << error;  // readable while still open
    EXPECT_EQ(clip.frames(), 2u);
    const float second[] = {0.25f, 0.0f};
    w.Write(second, 1);
    ASSERT_TRUE(w.Close());
    ASSERT_TRUE(WavFile::Read(file, clip, &error)) << error;
    ASSERT_EQ(clip.channels, 2);
    ASSERT_EQ(clip.frames(), 3u);
    EXPECT_NEAR(clip.samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(clip.samples[1], -0.5f, 1e-4);
    EXPECT_NEAR(clip.samples[2], 32767 / 32768.0f, 1e-6);
    EXPECT_NEAR(clip.samples[3], -32767 / 32768.0f, 1e-6);
    EXPECT_NEAR(clip.samples[4], 0.25f, 1e-4);
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 3 * 4);
}

TEST(WavWriter, AFolderThatDoesNotExistIsAnErrorNamingTheFile) {
    TempDir dir;
    engine::WavWriter w;
    std::string error;
    EXPECT_FALSE(w.Open(dir / "missing" / "out.wav", 48000, &error));
    EXPECT_NE(error.find("out.wav"), std::string::npos) << error;
}

}  // namespace
