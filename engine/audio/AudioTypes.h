// Registers the sound asset type for content.
#pragma once

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
