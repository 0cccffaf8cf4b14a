// What components call to make sounds: by asset path, like effects and templates
// (Audio::Play("Audio/Chop")). Every call is a no-op when no AudioSystem is installed (a
// headless run without --audio-out, most tests), so game code never checks.
#pragma once

#include <string_view>

#include "engine/audio/AudioSystem.h"

namespace engine::Audio {

SoundHandle Play(std::string_view path, float volume = 1, float pitch = 1);
void Stop(SoundHandle handle);
void PlayMusic(std::string_view path, float volume = 1);
void StopMusic();
void SetEnabled(bool on);  // the player's sound switch: music and effects together
bool Enabled();            // true when no audio is installed

}  // namespace engine::Audio
