/*
 * Hands over to Transform, the one type registered here.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreTypes() { Transform::Register(); }

}  // namespace engine
