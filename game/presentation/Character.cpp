#include "game/presentation/Character.h"

void Character::CreateName(const LeaderBoardData& lbd) { data = lbd; }

void Character::RemoveName() {}
