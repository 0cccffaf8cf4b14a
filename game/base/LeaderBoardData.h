// One character's leaderboard entry (name, scores, flags, colour). The entries live in the
// characters; lists of them hold pointers to those same records.
#pragma once

#include <string>
#include <vector>

#include "toolkit/Types.h"

struct LeaderBoardData {
    static void Register();  // its fields, for content

    std::string name;
    float score = 0;
    float score2 = 0;
    bool isPlayer = false;
    bool isLive = false;
    Color col{0, 0, 0, 0};

    LeaderBoardData() = default;
    LeaderBoardData(std::string name_, float score_, float score2_, bool isPlayer_, bool isLive_, Color col_)
        : name(std::move(name_)), score(score_), score2(score2_), isPlayer(isPlayer_), isLive(isLive_), col(col_) {}

    // Every character's entry, in the order of the bot spawner's list (the records themselves).
    static std::vector<LeaderBoardData*> GetDatas();
    // Takes the names shown above the characters away (at game over).
    static void RemoveNames();
    // The player's entry takes this name (the play button's typed name).
    static void SetPlayerData(const std::string& name);
};
