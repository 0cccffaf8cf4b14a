#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

AudioSystem* current = nullptr;
constexpr int kDeviceFrames = 512;  // about 11 ms a callback at 48 kHz

}  // namespace

AudioSystem* AudioSystem::Current() { return current; }

AudioSystem::AudioSystem(AudioSettings settings)
    : settings_(std::move(settings)), mixer_(settings_.sampleRate) {
    current = this;
    frameMix_.resize(size_t(settings_.sampleRate) / 5 *
                     2);  // a fifth of a second: longer than any frame
    if (!settings_.outFile.empty() &&
        !writer_.Open(settings_.outFile, settings_.sampleRate, &fileError_))
        Log::Error("audio: " + fileError_);
    framesFeedDevice_ = writer_.isOpen();  // fixed before the callback can run
}

AudioSystem::~AudioSystem() {
    CloseDevice();
    Finish();
    if (current == this) current = nullptr;
}

void AudioSystem::CloseDevice() {
    if (opener_.joinable()) opener_.join();  // an opening under way ends first
    if (deviceState_ == DeviceState::Opening) TakeOpenedDevice();
    deviceState_ = DeviceState::Taken;           // and none opens after this
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback that is running
    device_ = 0;
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
}

void AudioSystem::StartOpeningDevice() {
    deviceState_ = DeviceState::Opening;
#ifdef __EMSCRIPTEN__
    opened_ = OpenDevice(settings_.sampleRate, this);  // no threads in the browser: at once
    TakeOpenedDevice();
    if (device_) SDL_PauseAudioDevice(device_, 0);
#else
    opener_ = std::thread([this, rate = settings_.sampleRate] {
        opened_ = OpenDevice(rate, this);
        SDL_TLSCleanup();  // SDL frees its per-thread data (the error text) only on its own threads
        openingDone_.store(true, std::memory_order_release);  // opened_ is complete
    });
#endif
}

AudioSystem::OpenedDevice AudioSystem::OpenDevice(int sampleRate, void* self) {
    OpenedDevice r;
    // SDL's error text is kept per thread: it is read here, on the thread that failed.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        r.warning =
            std::string("audio: no sound (") + SDL_GetError() + "); the game plays on without it";
        return r;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &AudioSystem::FillDevice;
    want.userdata = self;
    // Opened paused: the callback does not run until the game thread starts it.
    r.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (!r.device) {
        r.warning = std::string("audio: no output device (") + SDL_GetError() +
                    "); the game plays on without sound";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return r;
    }
    r.sdlAudio = true;
    return r;
}

void AudioSystem::TakeOpenedDevice() {
    deviceState_ = DeviceState::Taken;
    device_ = opened_.device;
    sdlAudio_ = opened_.sdlAudio;
    if (!opened_.warning.empty()) Log::Warning(opened_.warning);  // the log wants the game thread
}

void AudioSystem::FillDevice(void* self, std::uint8_t* stream, int bytes) {
    auto* a = static_cast<AudioSystem*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int values = bytes / int(sizeof(float));
    if (!a->framesFeedDevice_) {
        a->mixer_.Mix(out, values / 2);
        return;
    }
    // The frames mix; the device plays what they wrote and is silent when they fall behind.
    const size_t got = a->toDevice_.PopSome(out, size_t(values));
    std::fill(out + got, out + values, 0.0f);
}

void AudioSystem::EndFrame() {
    if (deviceState_ == DeviceState::NotTried && settings_.device) {
        StartOpeningDevice();
    } else if (deviceState_ == DeviceState::Opening &&
               openingDone_.load(std::memory_order_acquire)) {
        TakeOpenedDevice();
        if (device_) SDL_PauseAudioDevice(device_, 0);
    }
    if (!writer_.isOpen()) return;
    pendingFrames_ += double(Time::unscaledDeltaTime()) * settings_.sampleRate;
    const int frames = int(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ -= frames;
    if (frames <= 0) return;
    if (frameMix_.size() < size_t(frames) * 2) frameMix_.resize(size_t(frames) * 2);
    mixer_.Mix(frameMix_.data(), frames);
    writer_.Write(frameMix_.data(), frames);
    if (device_)
        toDevice_.PushSome(frameMix_.data(), size_t(frames) * 2);  // a full ring drops the rest
    if (Time::frameCount() % 60 == 0) writer_.Flush();
}

bool AudioSystem::Finish() {
    if (!writer_.isOpen()) return fileError_.empty();
    if (!writer_.Close()) {
        fileError_ = "cannot write '" + settings_.outFile.string() + "' (disk full?)";
        return false;
    }
    return fileError_.empty();
}

const SoundClip* AudioSystem::Clip(std::string_view path) {
    auto it = clips_.find(std::string(path));
    if (it == clips_.end()) {
        // Kept for the life of the system: a voice may be playing it on the audio thread.
        it = clips_.emplace(std::string(path), Assets::LoadShared<SoundClip>(path)).first;
    }
    return it->second.get();
}

SoundHandle AudioSystem::Play(std::string_view path, float volume, float pitch) {
    if (!enabled_) return 0;
    const SoundClip* clip = Clip(path);
    if (!clip) return 0;
    const SoundHandle h = ++lastHandle_;
    return mixer_.Play(h, clip, volume, pitch, AudioBus::Effects, false) ? h : 0;
}

void AudioSystem::Stop(SoundHandle handle) {
    if (handle) mixer_.Stop(handle);
}

void AudioSystem::PlayMusic(std::string_view path, float volume) {
    if (path == musicPath_ && volume == musicVolume_ && (musicVoice_ || !enabled_)) return;
    StopMusic();
    musicPath_ = std::string(path);
    musicVolume_ = volume;
    if (!enabled_) return;  // it starts when the sound is switched on
    const SoundClip* clip = Clip(path);
    if (!clip) return;
    musicVoice_ = ++lastHandle_;
    if (!mixer_.Play(musicVoice_, clip, volume, 1, AudioBus::Music, true)) musicVoice_ = 0;
}

void AudioSystem::StopMusic() {
    if (musicVoice_) mixer_.Stop(musicVoice_);
    musicVoice_ = 0;
    musicPath_.clear();
}

void AudioSystem::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) {
        mixer_.StopAll();
        musicVoice_ = 0;
        return;
    }
    if (!musicPath_.empty()) {
        const std::string path = musicPath_;
        musicPath_.clear();
        PlayMusic(path, musicVolume_);
    }
}

}  // namespace engine
