#include "engine/core/CoreTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterCoreTypes() {
    // Every object has one; content configures it through an object's "transform" block or
    // a "Transform" component entry, and never adds one.
    TypeRegistry::Register<Transform>("Transform")
        .NoFactory()
        .Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .Property("localScale", &Transform::localScale, &Transform::setLocalScale);
}

}  // namespace engine
