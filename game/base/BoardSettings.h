// The game controller's settings for the leaderboards and the names over the characters. The
// controller inherits them; presentation reads them through A::Board() without the flow.
#pragma once

#include <vector>

#include "game/enums/FollowType.h"
#include "toolkit/Types.h"

struct BoardSettings {
    bool isLbhBgColConst = true;
    Color LbhPlayerCol{1, 1, 1, 100.0f / 255.0f};
    Color LbhBotCol{0, 0, 0, 100.0f / 255.0f};
    bool isLbgNameUseCol = true;
    Color LbgPlayerCol{1, 1, 1, 100.0f / 255.0f};
    Color LbgBotCol{0, 0, 0, 0};
    int showFollowLive = 3;
    ::FollowType followType = ::FollowType::None;
    bool isNameUppercase = false;
    Color playerCol{244.0f / 255.0f, 67.0f / 255.0f, 54.0f / 255.0f, 1};
    std::vector<Color> botCols = DefaultBotCols();

    static std::vector<Color> DefaultBotCols();  // the 18 rival colours
};
