#include "engine/audio/AudioTypes.h"

#include "engine/audio/SoundAsset.h"

namespace engine {

void RegisterAudioTypes() { SoundAsset::Register(); }

}  // namespace engine
