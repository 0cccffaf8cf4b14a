#include "engine/ui/Shadow.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Shadow::Register() {
    TypeRegistry::Register<Shadow>("Shadow")
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha)
        .Field("outlineWidth", &Shadow::outlineWidth);
}

}  // namespace engine
