#include "engine/ui/TextAnchor.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterTextAnchor() {
    TypeRegistry::RegisterEnum<TextAnchor>("TextAnchor",
                                           {{"UpperLeft", TextAnchor::UpperLeft},
                                            {"UpperCenter", TextAnchor::UpperCenter},
                                            {"UpperRight", TextAnchor::UpperRight},
                                            {"MiddleLeft", TextAnchor::MiddleLeft},
                                            {"MiddleCenter", TextAnchor::MiddleCenter},
                                            {"MiddleRight", TextAnchor::MiddleRight},
                                            {"LowerLeft", TextAnchor::LowerLeft},
                                            {"LowerCenter", TextAnchor::LowerCenter},
                                            {"LowerRight", TextAnchor::LowerRight}});
}

}  // namespace engine
