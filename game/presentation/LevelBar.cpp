#include "game/presentation/LevelBar.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/Stage.h"

namespace {

// False for a missing reference as well as for an element hidden by itself or by a parent, so
// callers need no null test of their own.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

std::string Int(int v) { return std::to_string(v); }
std::string Next(int level) { return std::to_string((long long)level + 1); }  // never wraps

// Moves an element along x, keeping its y: the layout's position when it has one.
void SetX(engine::Component* c, float x) {
    if (auto* rt = c->GetComponent<engine::RectTransform>()) {
        rt->anchoredPosition.x = x;
        return;
    }
    Vector3 p = c->transform()->localPosition();
    c->transform()->setLocalPosition({x, p.y, p.z});
}

}  // namespace

void LevelBar::Data(int level, float progressScore, float progressBest,
                    const std::string& progressText, int stage) {
    if (isStage)
        StageData(level, progressScore, stage);
    else
        FillData(level, progressScore, progressBest, progressText);
}

void LevelBar::FillData(int level, float progressScore, float progressBest,
                        const std::string& progressText) {
    if (Active(curLvlTxt.get())) curLvlTxt->text = Int(level);
    if (Active(nxtLvlTxt.get())) nxtLvlTxt->text = Next(level);
    if (Active(lvlTxt.get())) lvlTxt->text = A::Format(format, {FormatTxt::kKey, Int(level)});
    if (Active(dataTxt.get())) dataTxt->text = progressText;
    if (Active(bstImg.get())) bstImg->fillAmount = progressBest;
    if (Active(scrImg.get())) scrImg->fillAmount = progressScore;
    if (Active(bgImg.get())) {
        float width = bgImg->rectTransform() ? bgImg->rectTransform()->rect().width : 0;
        if (Active(scrPtrImg.get())) SetX(scrPtrImg.get(), (progressScore - 0.5f) * width);
        if (Active(bstPtrImg.get())) SetX(bstPtrImg.get(), (progressBest - 0.5f) * width);
    }
    if (progressScore >= 0.999f && Active(nxtLvlImg.get()) && Active(scrImg.get()))
        nxtLvlImg->color = scrImg->color;
}

Stage* LevelBar::MakeMarker(const Stage* pf, float x) {
    engine::GameObject* go =
        engine::Instantiate(pf->gameObject(), tf()->position(), Quaternion::identity(), tf());
    if (!go) return nullptr;
    Stage* s = go->GetComponent<Stage>();
    go->transform()->setLocalPosition({x, 0, 0});
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {x, 0};
    return s;
}

void LevelBar::StageData(int level, float progressScore, int stage) {
    // Markers are rebuilt on every call: the old ones go first.
    std::vector<engine::GameObject*> old;
    for (engine::Transform* child : tf()->children())
        if (child->gameObject()->GetComponent<Stage>()) old.push_back(child->gameObject());
    for (engine::GameObject* go : old) {
        go->SetActive(false);  // gone from view now, destroyed at the end of the frame
        engine::Destroy(go);
    }

    float first = (1 - float(stage)) * 0.5f * spc;
    Stage* cur = nullptr;
    Stage* nxt = nullptr;
    if (isCurNxtLvl && stgLvlPf) {
        cur = MakeMarker(stgLvlPf, first - dSpc);
        if (cur) cur->SetState(StageState::Done);
        nxt = MakeMarker(stgLvlPf, first + spc * float(stage - 1) + dSpc);
    } else if (!isCurNxtLvl && Active(lvlTxt.get())) {
        lvlTxt->text = A::Format(format, {FormatTxt::kKey, Int(level)});
    }
    std::vector<Stage*> stages;
    if (stgPf)
        for (int i = 0; i < stage; ++i) stages.push_back(MakeMarker(stgPf, first + spc * float(i)));
    if (cur && cur->levelTxt) cur->levelTxt->text = Int(level);
    if (nxt && nxt->levelTxt) nxt->levelTxt->text = Next(level);

    int done = int(float(stage) * progressScore);
    for (int i = 0; i < int(stages.size()); ++i) {
        if (!stages[size_t(i)]) continue;
        stages[size_t(i)]->SetState(i < done    ? StageState::Done
                                    : i == done ? StageState::Selected
                                                : StageState::None);
    }
    if (nxt) nxt->SetState(done >= stage ? StageState::Done : StageState::None);
}

void LevelBar::Register() {
    engine::TypeRegistry::Register<LevelBar>("LevelBar")
        .Field("bgImg", &LevelBar::bgImg)
        .Field("bstImg", &LevelBar::bstImg)
        .Field("scrImg", &LevelBar::scrImg)
        .Field("scrPtrImg", &LevelBar::scrPtrImg)
        .Field("bstPtrImg", &LevelBar::bstPtrImg)
        .Field("nxtLvlImg", &LevelBar::nxtLvlImg)
        .Field("curLvlTxt", &LevelBar::curLvlTxt)
        .Field("nxtLvlTxt", &LevelBar::nxtLvlTxt)
        .Field("lvlTxt", &LevelBar::lvlTxt)
        .Field("dataTxt", &LevelBar::dataTxt)
        .Field("format", &LevelBar::format)
        .Field("isStage", &LevelBar::isStage)
        .Field("stgLvlPf", &LevelBar::stgLvlPf)
        .Field("stgPf", &LevelBar::stgPf)
        .Field("isCurNxtLvl", &LevelBar::isCurNxtLvl)
        .Field("dSpc", &LevelBar::dSpc)
        .Field("spc", &LevelBar::spc);
}
