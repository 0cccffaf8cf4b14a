// One character's leaderboard entry (name, scores, flags, colour). The entries live in the
// characters; the lists GetDatas hands out hold pointers to those same records, so whoever
// keeps a list across a wait keeps Copies of it instead (a reload destroys the characters).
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
    LeaderBoardData(std::string name_, float score_, float score2_, bool isPlayer_, bool isLive_,
                    Color col_)
        : name(std::move(name_)),
          score(score_),
          score2(score2_),
          isPlayer(isPlayer_),
          isLive(isLive_),
          col(col_) {}

    // Rivals get names and colours drawn anew (distinct while the lists are long enough); the
    // player's preset entry is recognised by isPlayer and gets an empty name until play.
    static void SetDatas();
    // The scene's player gets a fresh entry with this name and the player colour; none: nothing.
    static void SetPlayerData(const std::string& name);
    // Every character's entry, in the order of the bot spawner's list (the records themselves).
    static std::vector<LeaderBoardData*> GetDatas();
    // Takes the names shown above the characters away (at game over).
    static void RemoveNames();
    // Live entries first, each part by score, highest first (NaN lowest); equal scores keep
    // their order, so a board of equal scores does not reshuffle from frame to frame.
    static void Sort(std::vector<LeaderBoardData*>& datas);
    static int PlayerIdx(
        const std::vector<LeaderBoardData*>& datas);  // the first player entry, or -1

    static std::vector<LeaderBoardData> Copies(
        const std::vector<LeaderBoardData*>& datas);  // nulls skipped
    static std::vector<LeaderBoardData*> Pointers(std::vector<LeaderBoardData>& datas);

    // The template with "(name)", "(score)", "(score2)" and "(place)" filled in; keys the
    // template lacks are skipped.
    std::string Format(const std::string& format, int place) const;
};
