// Registers the physics components for content.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
