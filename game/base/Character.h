// A character in the scene (the player or a rival) with its leaderboard entry. The name
// shown above it in the world is not drawn yet: CreateName only keeps the entry for now.
#pragma once

#include "game/base/MB.h"
#include "game/base/LeaderBoardData.h"

class Character : public MB {
public:
    static void Register();  // its fields, for content

    LeaderBoardData data;

    void CreateName(const LeaderBoardData& lbd);
    void RemoveName();
};
