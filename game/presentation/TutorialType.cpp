#include "game/presentation/TutorialType.h"

#include "engine/core/TypeRegistry.h"

void RegisterTutorialType() {
    engine::TypeRegistry::RegisterEnum<TutorialType>("TutorialType",
                                                     {{"Line", TutorialType::Line},
                                                      {"Infinity", TutorialType::Infinity},
                                                      {"TapToPlay", TutorialType::TapToPlay},
                                                      {"InputName", TutorialType::InputName}});
}
