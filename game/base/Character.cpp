#include "game/base/Character.h"

#include "engine/core/TypeRegistry.h"

void Character::CreateName(const LeaderBoardData& lbd) { data = lbd; }

void Character::RemoveName() {}

void Character::Register() { engine::TypeRegistry::Register<Character>("Character").Field("data", &Character::data); }
