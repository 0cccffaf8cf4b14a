// The audio system as the game uses it, writing its file: a sound played in a frame starts at
// that frame's first sample; the file holds the run's time exactly; the switch silences music and
// effects and brings the music back; the same music again plays on; a sound that cannot be
// loaded is one logged error, not one a frame. The device opens on a thread of its own while the
// frames run on: what they play follows once it is there; a failure is one warning from a frame;
// destroying the system waits for an opening under way.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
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

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* was = std::getenv(name)) before_ = was;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// SDL's "disk" driver writing into a named pipe: opening the device waits inside SDL until
// someone opens the pipe to read, so the opening is under way for as long as the test wants.
// Released, the reader takes everything the device writes until it closes. Thirty seconds
// without a release release it anyway: a frame that waits for the device fails, not hangs.
class BlockedDevice {
public:
    explicit BlockedDevice(const std::filesystem::path& fifo)
        : fifo_(fifo), driver_("SDL_AUDIODRIVER", "disk"), file_("SDL_DISKAUDIOFILE", fifo) {
        if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
        reader_ = std::thread([this] { Read(); });
    }
    ~BlockedDevice() {
        Release();
        done_ = true;  // the device is gone by now: what it wrote has been read
        reader_.join();
    }
    BlockedDevice(const BlockedDevice&) = delete;
    BlockedDevice& operator=(const BlockedDevice&) = delete;

    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        release_.notify_all();
    }
    bool heardSound() const { return heardSound_; }  // a sample well above silence came through
    size_t bytes() const { return bytes_; }          // what the device has written
    bool closed() const { return closed_; }          // the device closed its end
    bool stalled() const { return stalled_; }        // not closed twenty seconds after the release

private:
    void Read() {
        {
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
        }
        // Without waiting for a writer, but the device's open goes through once it is there.
        const int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return;
        std::vector<char> bytes(1 << 14);
        size_t carried = 0;  // bytes of a sample split between two reads
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!closed_) {
            if (std::chrono::steady_clock::now() > giveUp) {
                stalled_ = true;
                break;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) == 0) {
                if (done_) break;
                continue;
            }
            const ssize_t got = read(fd, bytes.data() + carried, bytes.size() - carried);
            if (got == 0) closed_ = true;  // the device closed its end
            if (got <= 0) continue;
            bytes_ += size_t(got);
            const size_t have = carried + size_t(got), whole = have / sizeof(float);
            for (size_t i = 0; i < whole; ++i) {
                float sample;
                std::memcpy(&sample, bytes.data() + i * sizeof(float), sizeof(float));
                if (std::fabs(sample) > 0.2f) heardSound_ = true;
            }
            carried = have - whole * sizeof(float);
            std::memmove(bytes.data(), bytes.data() + whole * sizeof(float), carried);
        }
        close(fd);
    }

    std::filesystem::path fifo_;
    ScopedEnv driver_, file_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::atomic<bool> heardSound_{false}, closed_{false}, stalled_{false}, done_{false};
    std::atomic<size_t> bytes_{0};
    std::thread reader_;  // last: starts once everything it uses is there
};

// Runs frames, each after a short rest, until done() or a generous number of frames.
template <class F>
bool RunUntil(engine::Runtime& runtime, F&& done) {
    for (int k = 0; k < 5000 && !done(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runtime.RunFrame(1.0f / 60);
    }
    return done();
}

engine::AudioSettings DeviceOnly() {
    engine::AudioSettings s;
    s.device = true;
    return s;
}

// Opening the sound device can take a tenth of a second: it starts once the first frame is shown
// and a later frame takes the device over.
TEST_F(AudioSystemTest, TheDeviceOpensInTheBackgroundAfterTheFirstFrame) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // a device that always opens, and plays nothing
    engine::Runtime runtime;
    auto& audio = runtime.AddSubsystem<engine::AudioSystem>(DeviceOnly());
    EXPECT_FALSE(audio.deviceOpen()) << "opened before the first frame";
    runtime.RunFrame(1.0f / 60);
    EXPECT_FALSE(audio.deviceOpen()) << "taken over in the frame that started the opening";
    EXPECT_TRUE(RunUntil(runtime, [&] { return audio.deviceOpen(); }));
}

// The opening held inside SDL for thirty frames: none of them waits for it.
TEST_F(AudioSystemTest, WhileTheDeviceIsOpeningTheGamePlaysOnAndItsSoundFollows) {
    BlockedDevice device(dir / "device");
    engine::Runtime runtime;
    auto& audio = runtime.AddSubsystem<engine::AudioSystem>(DeviceOnly());
    for (int k = 0; k < 30; ++k) {
        if (k == 2) engine::Audio::PlayMusic("Audio/Hum");
        if (k == 5) {
            EXPECT_NE(engine::Audio::Play("Audio/Beep"), 0u) << "sounds are taken while it opens";
        }
        if (k == 8) engine::Audio::SetEnabled(false);
        if (k == 10) engine::Audio::SetEnabled(true);  // the music again, once it is there
        runtime.RunFrame(1.0f / 60);
        EXPECT_FALSE(audio.deviceOpen()) << "frame " << k << ": nobody reads the device yet";
    }
    EXPECT_TRUE(engine::Audio::Enabled());
    device.Release();
    EXPECT_TRUE(RunUntil(runtime, [&] { return audio.deviceOpen(); }));
    EXPECT_TRUE(RunUntil(runtime, [&] { return device.heardSound(); }))
        << "the device plays the music asked for while it was opening";
}

// With a file the frames mix and the device plays what they mixed, but only from the frame that
// took it over: a sound long over by then is in the file, never late on the device.
TEST_F(AudioSystemTest, WithAFileTheFramesFeedTheDeviceOnlyOnceItIsThere) {
    BlockedDevice device(dir / "device");
    int frames = 0;
    {
        engine::Runtime runtime;
        engine::AudioSettings s = DeviceOnly();
        s.outFile = dir / "out.wav";
        auto& audio = runtime.AddSubsystem<engine::AudioSystem>(s);
        for (int k = 0; k < 30; ++k) {
            if (k == 2) engine::Audio::Play("Audio/Beep");  // over by frame 9
            runtime.RunFrame(1.0f / 60);
        }
        device.Release();
        EXPECT_TRUE(RunUntil(runtime, [&] { return audio.deviceOpen(); }));
        // More than the frames' ring holds has been played.
        EXPECT_TRUE(RunUntil(runtime, [&] { return device.bytes() > 200000; }));
        frames = int(engine::Time::frameCount());
        EXPECT_TRUE(audio.Finish());
    }
    EXPECT_FALSE(device.heardSound()) << "the frames mixed while it opened reached the device";
    engine::SoundClip out;
    std::string error;
    ASSERT_TRUE(engine::WavFile::Read(dir / "out.wav", out, &error)) << error;
    EXPECT_EQ(out.frames(), size_t(frames) * kFrame) << "the file holds every frame";
    EXPECT_NEAR(out.samples[2 * (2 * kFrame + 1000)], 0.5f * 16000 / 32768, 1e-3);
}

TEST_F(AudioSystemTest, DestroyingTheSystemWhileTheDeviceOpensWaitsForItAndClosesIt) {
    BlockedDevice device(dir / "device");
    std::thread release;
    {
        engine::Runtime runtime;
        runtime.AddSubsystem<engine::AudioSystem>(DeviceOnly());
        for (int k = 0; k < 3; ++k) runtime.RunFrame(1.0f / 60);
        // Let the opening end a moment after the destruction has begun to wait for it.
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            device.Release();
        });
    }
    release.join();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio is left running";
    while (!device.closed() && !device.stalled()) std::this_thread::yield();
    EXPECT_TRUE(device.closed()) << "the device opened behind the system's back stays open";
}

// A device that cannot be opened (no such driver; a driver whose open fails) is one warning,
// logged by a frame on the game's thread; the game plays on and its file holds every frame.
TEST_F(AudioSystemTest, ADeviceThatCannotOpenIsOneWarningAndTheGamePlaysOn) {
    struct Case {
        const char* driver;
        std::string file;
        const char* warning;
    };
    const Case cases[] = {
        {"nonesuch", "", "audio: no sound ("},
        {"disk", (dir / "no-such-folder/device").string(), "audio: no output device ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv file("SDL_DISKAUDIOFILE", c.file);
        std::mutex mutex;
        std::vector<std::pair<std::string, std::thread::id>> warnings;
        LogCapture quiet;
        const int listener = engine::Log::AddListener([&](const engine::LogMessage& m) {
            std::lock_guard lock(mutex);
            if (m.type == engine::LogType::Warning)
                warnings.emplace_back(m.text, std::this_thread::get_id());
        });
        const auto seen = [&] {
            std::lock_guard lock(mutex);
            return !warnings.empty();
        };
        int frames = 0;
        {
            engine::Runtime runtime;
            engine::AudioSettings s = DeviceOnly();
            s.outFile = dir / "out.wav";
            auto& audio = runtime.AddSubsystem<engine::AudioSystem>(s);
            runtime.RunFrame(1.0f / 60);
            EXPECT_TRUE(RunUntil(runtime, [&] { return seen(); }));
            for (int k = 0; k < 10; ++k) runtime.RunFrame(1.0f / 60);
            EXPECT_FALSE(audio.deviceOpen());
            frames = int(engine::Time::frameCount());
            EXPECT_TRUE(audio.Finish());
        }
        engine::Log::RemoveListener(listener);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].first.rfind(c.warning, 0), 0u) << warnings[0].first;
        EXPECT_EQ(warnings[0].second, std::this_thread::get_id()) << "logged off the game thread";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio is left running";
        engine::SoundClip out;
        std::string error;
        ASSERT_TRUE(engine::WavFile::Read(dir / "out.wav", out, &error)) << error;
        EXPECT_EQ(out.frames(), size_t(frames) * kFrame) << "the file holds every frame";
    }
}

}  // namespace
