/*
 * Registers the restyle kinds by name for content; the strings are what content refers to, so
 * renaming one breaks the content that uses it.
 */
#include "game/presentation/UIType.h"

#include "engine/core/TypeRegistry.h"

void RegisterUIType() {
    engine::TypeRegistry::RegisterEnum<UIType>("UIType", {{"Image", UIType::Image},
                                                          {"Text", UIType::Text},
                                                          {"Shadow", UIType::Shadow},
                                                          {"TextColor", UIType::TextColor},
                                                          {"TextFont", UIType::TextFont}});
}
