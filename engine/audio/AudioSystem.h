// The game's sound: a mixer fed by sound assets, played on the default output device, written
// to a WAVE file in step with the frames, both, or neither. Installed by the program; the game
// reaches it through Audio (Audio.h).
//
// Outputs:
// - device only: the device's callback runs the mixer (a few milliseconds behind the game).
// - file (--audio-out): at the end of every frame the frame's own time of sound is mixed on the
//   game thread and written, so a sound played in frame k starts at sample k * rate / 60 of a
//   60-frames-a-second run; with a device as well, the same samples are handed to it through a
//   lock-free ring.
// - A device that cannot be opened is a warning: the game plays on (and still writes the file).
// - The device opens on a thread of its own, started at the end of the first frame, once that
//   frame is shown: opening it can take a tenth of a second, which no frame waits for. Each
//   frame's end looks (without waiting) whether it has opened; from the frame that sees it, the
//   device plays and deviceOpen() is true. Until then sounds are queued in the mixer and the file
//   is written as always. A failure is logged as a warning by that frame. In the browser (no
//   threads) it opens at once, at the end of the first frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SpscRing.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Runtime.h"

namespace engine {

struct AudioSettings {
    bool device = false;            // open the default output device
    std::filesystem::path outFile;  // non-empty: write the mixed output here
    int sampleRate = 48000;
};

using SoundHandle = std::uint32_t;  // 0: nothing is playing

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(AudioSettings settings);
    ~AudioSystem() override;  // waits for the opening; the device stops before the clips go
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();  // null when none is installed

    int priority() const override { return SubsystemPriority::kAudio; }
    void EndFrame() override;  // with a file: mixes and writes this frame's samples

    // A sound asset by path ("Audio/Chop"), at a volume (0..4, times the asset's) and a pitch
    // (1: as recorded, 2: an octave up). 0 when the sound is off or the asset cannot be loaded
    // (its error is logged once).
    SoundHandle Play(std::string_view path, float volume = 1, float pitch = 1);
    void Stop(SoundHandle handle);
    // The music bus: one looping sound. The same path again keeps it playing where it is.
    void PlayMusic(std::string_view path, float volume = 1);
    void StopMusic();
    // Off: every voice stops and nothing plays until it is on again, when the music resumes.
    void SetEnabled(bool on);
    bool enabled() const { return enabled_; }
    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
    void SetBusVolume(AudioBus bus, float volume) { mixer_.SetBusVolume(bus, volume); }

    bool deviceOpen() const { return device_ != 0; }  // playing: opened, and seen by a frame
    // Waits for an opening under way, then closes the device; the file goes on being written.
    // The program calls it while its window is still open: SDL's start-up on the opening thread
    // and the window's SDL_QuitSubSystem change the same unguarded counts inside SDL.
    void CloseDevice();
    bool writingFile() const { return writer_.isOpen(); }
    const std::string& fileError() const {
        return fileError_;
    }               // why the file could not be written
    bool Finish();  // closes the file; false when writing it failed
    Mixer& mixer() { return mixer_; }

    // The device's callback (public for tests): mixes, or with a file drains what the frames
    // wrote. Allocates nothing and takes no lock.
    static void FillDevice(void* self, std::uint8_t* stream, int bytes);

private:
    struct OpenedDevice {
        std::uint32_t device = 0;  // SDL's device id, paused; 0: none
        bool sdlAudio = false;     // SDL's audio subsystem is up and ours to quit
        std::string warning;       // why there is no device
    };
    enum class DeviceState { NotTried, Opening, Taken };

    const SoundClip* Clip(std::string_view path);
    void StartOpeningDevice();
    // Runs on the opening thread: touches nothing of ours but hands `self` to SDL for the callback.
    static OpenedDevice OpenDevice(int sampleRate, void* self);
    void TakeOpenedDevice();  // the opening has ended: its device and its warning become ours

    AudioSettings settings_;
    Mixer mixer_;
    std::uint32_t device_ = 0;  // SDL's device id; 0: none (yet)
    bool sdlAudio_ = false;
    DeviceState deviceState_ = DeviceState::NotTried;  // the game thread's own
    // The opening thread writes opened_ and then sets openingDone_; the game thread reads opened_
    // only once it sees the flag set, or once it has joined the thread.
    std::thread opener_;
    OpenedDevice opened_;
    std::atomic<bool> openingDone_{false};
    WavWriter writer_;
    bool framesFeedDevice_ = false;  // the device plays what the frames mixed for the file
    std::string fileError_;
    double pendingFrames_ = 0;     // the part of a sample frame that the next frame's mix owes
    std::vector<float> frameMix_;  // one frame's samples, reused
    SpscRing<float, 1 << 15>
        toDevice_;  // with a file: the frames' samples on their way to the device
    std::unordered_map<std::string, std::shared_ptr<SoundClip>> clips_;  // null: failed to load
    std::uint32_t lastHandle_ = 0;
    bool enabled_ = true;
    std::string musicPath_;
    float musicVolume_ = 1;
    SoundHandle musicVoice_ = 0;
};

}  // namespace engine
