// Holds the characters the leaderboard shows (set in the scene); it spawns no bots.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/Singleton.h"

class Character;

class BotSpawner : public Singleton<BotSpawner> {
public:
    static void Register();  // its fields, for content

    std::vector<engine::Ref<Character>> characters;
};
