// A leaderboard panel: every direct child of its object is one row (its image and the name,
// score and second-score labels found under it by child path). The HUD's board is refreshed
// every frame and keeps its last row for the player; an end panel's board is shown once and
// shrinks to the rows it uses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct LeaderBoardData;

// One row; each part may be missing.
struct LeaderBoardUIData {
    engine::Ref<engine::Image> bgImg;  // on the row's own object, which showing the row activates
    engine::Ref<engine::Text> nameTxt, scoreTxt, score2Txt;
    engine::Ref<engine::GameObject> row;
};

class LeaderBoard : public MB {
public:
    static void Register();  // its fields, for content

    bool isHud = false;
    // Child paths inside a row ("0/1": the second child of the first); empty: no such label.
    std::string nameChild, scoreChild, score2Child;
    std::string nameFormat = "(name)", scoreFormat = "(score)", score2Format = "(score2)";
    std::vector<LeaderBoardUIData> places;  // built at creation

    void Awake() override;

    void Data(const std::vector<LeaderBoardData*>& datas);
    void LeaderBoardUIDataActive(int idx, bool active, int place, const LeaderBoardData* data);
};
