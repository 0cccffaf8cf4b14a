// Registers the rendering components and the material asset type for content.
#pragma once

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
