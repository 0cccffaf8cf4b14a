// The level loader: spawns the current level's island, data and ship at the game controller's start.
#pragma once

#include "game/core/Singleton.h"

// Levels are not spawned yet (the island content is still to come), so Init does nothing
// for now; it is virtual so that a test or tool scene can put in its own.
class LevelSpawner : public Singleton<LevelSpawner> {
public:
    static void Register();  // its fields, for content

    virtual void Init() {}
};
