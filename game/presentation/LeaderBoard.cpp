#include "game/presentation/LeaderBoard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/BoardSettings.h"
#include "game/base/LeaderBoardData.h"
#include "toolkit/ChildPath.h"

namespace {

engine::Text* Label(engine::Transform* row, const std::string& path) {
    ChildPath p(path);
    if (p.indices().empty()) return nullptr;
    engine::Transform* t = p.Walk(row);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void LeaderBoard::Awake() {
    places.clear();
    engine::Transform* t = tf();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* row = t->GetChild(i);
        LeaderBoardUIData ui;
        ui.row = row->gameObject();
        ui.bgImg = row->gameObject()->GetComponent<engine::Image>();
        ui.nameTxt = Label(row, nameChild);
        ui.scoreTxt = Label(row, scoreChild);
        ui.score2Txt = Label(row, score2Child);
        places.push_back(ui);
    }
}

void LeaderBoard::Data(const std::vector<LeaderBoardData*>& datas) {
    std::vector<LeaderBoardData*> sorted = datas;
    LeaderBoardData::Sort(sorted);
    const int n = int(sorted.size());
    const int rows = int(places.size());
    if (isHud) {
        const int a = LeaderBoardData::PlayerIdx(sorted);
        for (int i = 0; i < rows; ++i) {
            if (i >= n)
                LeaderBoardUIDataActive(i, false, 0, nullptr);
            else if (i < rows - 1)
                LeaderBoardUIDataActive(i, sorted[size_t(i)]->isLive, i + 1, sorted[size_t(i)]);
            // The last row is the player's when the player ranks below the rows above it.
            else if (a >= i)
                LeaderBoardUIDataActive(i, sorted[size_t(i)]->isLive, a + 1, sorted[size_t(a)]);
            else
                LeaderBoardUIDataActive(i, false, 0, nullptr);
        }
        return;
    }
    if (rows == 0) return;
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        float h = rt->rect().height / float(rows) * float(std::min(n, rows));
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
    }
    for (int i = 0; i < rows; ++i) {
        bool shown = i < n && sorted[size_t(i)]->isLive;
        LeaderBoardUIDataActive(i, shown, 0, shown ? sorted[size_t(i)] : nullptr);
    }
}

void LeaderBoard::LeaderBoardUIDataActive(int idx, bool active, int place,
                                          const LeaderBoardData* data) {
    if (idx < 0 || idx >= int(places.size())) return;
    LeaderBoardUIData& ui = places[size_t(idx)];
    if (ui.row) ui.row->SetActive(active && data);
    if (!active || !data) return;
    const BoardSettings* gc = A::Board();
    Color bg, nameCol;
    if (isHud && gc->isLbhBgColConst) {
        bg = data->isPlayer ? gc->LbhPlayerCol : gc->LbhBotCol;
        nameCol = data->col;
    } else if (isHud) {
        bg = data->col;
        nameCol = data->isPlayer ? gc->LbhPlayerCol : gc->LbhBotCol;
    } else {
        bg = data->isPlayer ? gc->LbgPlayerCol : gc->LbgBotCol;
        nameCol = gc->isLbgNameUseCol ? data->col : Color(0, 0, 0, 0);
    }
    if (ui.bgImg) ui.bgImg->color = bg;
    if (ui.nameTxt) {
        // Fully transparent black means "keep the label's own colour".
        if (!(nameCol == Color(0, 0, 0, 0))) ui.nameTxt->color = nameCol;
        ui.nameTxt->text = data->Format(nameFormat, place);
    }
    if (ui.scoreTxt) ui.scoreTxt->text = data->Format(scoreFormat, place);
    if (ui.score2Txt) ui.score2Txt->text = data->Format(score2Format, place);
}

void LeaderBoard::Register() {
    engine::TypeRegistry::Register<LeaderBoard>("LeaderBoard")
        .Field("isHud", &LeaderBoard::isHud)
        .Field("nameChild", &LeaderBoard::nameChild)
        .Field("scoreChild", &LeaderBoard::scoreChild)
        .Field("score2Child", &LeaderBoard::score2Child)
        .Field("nameFormat", &LeaderBoard::nameFormat)
        .Field("scoreFormat", &LeaderBoard::scoreFormat)
        .Field("score2Format", &LeaderBoard::score2Format);
}
