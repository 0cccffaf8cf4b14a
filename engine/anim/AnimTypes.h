// Registers the animation components and the animator controller asset type for content.
#pragma once

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
