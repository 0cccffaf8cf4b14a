#include "game/presentation/UIChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "toolkit/M.h"

namespace {

template <class T>
void Fade(const std::vector<engine::Ref<T>>& lis, const std::vector<float>& alphas, float alpha) {
    // An element and its opacity share an index, and the shorter list ends the loop, so elements
    // listed without recorded opacities keep their own. An opacity of 0.8 at factor 0.5 is drawn
    // as 0.4.
    for (size_t i = 0; i < lis.size() && i < alphas.size(); ++i)
        if (lis[i]) lis[i]->color.a = alphas[i] * alpha;
}

// Under a world-space canvas; a text on no canvas at all counts as a screen one.
bool InWorld(engine::Text* t) {
    engine::RectTransform* rt = t->rectTransform();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    return canvas && canvas->renderMode == engine::RenderMode::WorldSpace;
}

}  // namespace

void UIChange::Update() {
    alpha = M::Clamp01(alpha);
    Fade(tmpLis, tmpALis, alpha);
    Fade(tmLis, tmALis, alpha);
    Fade(txtLis, txtALis, alpha);
    Fade(imgLis, imgALis, alpha);
}

void UIChange::Alpha() {
    tmpLis.clear(), tmpALis.clear(), txtLis.clear(), txtALis.clear(), imgLis.clear(),
        imgALis.clear();
    tmLis.clear(), tmALis.clear();
    for (engine::Text* t : GetComponentsInChildren<engine::Text>(false)) {
        bool world = InWorld(t);
        (world ? tmpLis : txtLis).emplace_back(t);
        (world ? tmpALis : txtALis).push_back(t->color.a);
    }
    for (engine::Image* img : GetComponentsInChildren<engine::Image>(false)) {
        imgLis.emplace_back(img);
        imgALis.push_back(img->color.a);
    }
}

void UIChange::Color() {
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true))
        if (t->color == color) t->color = color2;
    for (engine::Image* img : engine::FindObjectsOfType<engine::Image>(true))
        if (img->color == color) img->color = color2;
    A::SaveOpenScenes();  // nothing to save while playing
}

void UIChange::Font() {
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true))
        t->font = InWorld(t) ? tmpFont : font;
    A::SaveOpenScenes();
}

void UIChange::Register() {
    engine::TypeRegistry::Register<UIChange>("UIChange")
        .Field("alpha", &UIChange::alpha)
        .Field("color", &UIChange::color)
        .Field("color2", &UIChange::color2)
        .Field("font", &UIChange::font)
        .Field("tmpFont", &UIChange::tmpFont)
        .Field("tmpLis", &UIChange::tmpLis)
        .Field("tmLis", &UIChange::tmLis)
        .Field("txtLis", &UIChange::txtLis)
        .Field("imgLis", &UIChange::imgLis)
        .Field("tmpALis", &UIChange::tmpALis)
        .Field("tmALis", &UIChange::tmALis)
        .Field("txtALis", &UIChange::txtALis)
        .Field("imgALis", &UIChange::imgALis);
}
