// Holds the characters the leaderboard shows (set in the scene). It spawns no bots: its
// operations are kept empty for scenes that place their figures themselves.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/Singleton.h"
#include "toolkit/Types.h"

class Character;

class BotSpawner : public Singleton<BotSpawner> {
public:
    static void Register();  // its fields, for content

    int n = 0;  // bots to create; nothing reads it
    std::vector<engine::Ref<Character>> characters;

    void CreateBots(int /*n*/) {}
    void Create(Vector3 /*pos*/, Quaternion /*rot*/) {}
    Character* GetCharacter() { return nullptr; }
    void UpdatePlace() {}
};
