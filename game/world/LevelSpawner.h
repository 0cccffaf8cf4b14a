// The level loader: at the game controller's start it picks the level asset for the current
// level number, spawns its island, hands out its data and spawns its ship, announcing each on
// the event hub in that order (island, level data, ship).
#pragma once

#include <memory>
#include <vector>

#include "game/base/Singleton.h"

struct Level;

class LevelSpawner : public Singleton<LevelSpawner> {
public:
    std::vector<std::shared_ptr<Level>> levels;  // play order

    // Virtual so that a test or tool scene can put in its own.
    virtual void Init();
    void LoadLevel(Level& level);
    // Levels 1..count in list order; after that a random other asset per completed level, and
    // the same one again after a game over.
    int GetLevelIdx();

    static void Register();  // its fields, for content
};
