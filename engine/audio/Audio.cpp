#include "engine/audio/Audio.h"

namespace engine::Audio {

SoundHandle Play(std::string_view path, float volume, float pitch) {
    AudioSystem* a = AudioSystem::Current();
    return a ? a->Play(path, volume, pitch) : 0;
}

void Stop(SoundHandle handle) {
    if (AudioSystem* a = AudioSystem::Current()) a->Stop(handle);
}

void PlayMusic(std::string_view path, float volume) {
    if (AudioSystem* a = AudioSystem::Current()) a->PlayMusic(path, volume);
}

void StopMusic() {
    if (AudioSystem* a = AudioSystem::Current()) a->StopMusic();
}

void SetEnabled(bool on) {
    if (AudioSystem* a = AudioSystem::Current()) a->SetEnabled(on);
}

bool Enabled() {
    AudioSystem* a = AudioSystem::Current();
    return !a || a->enabled();
}

}  // namespace engine::Audio
