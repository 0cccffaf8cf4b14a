#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"

namespace engine {

// With no options this gives 0, which is not a valid index then: callers check for empty before
// they read an option.
int Dropdown::Clamped(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, int(options.size()) - 1);
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    expanded_ = true;
    ChooseSide();
}

void Dropdown::ChooseSide() {
    upward_ = false;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    ScreenMapping map = rt->screenMapping();
    if (!map.valid()) return;
    Rect r = rt->rect();
    float h = itemHeight > 0 ? itemHeight : r.height;
    float n = float(options.size());
    // Screen heights of the list's far edge below and above the widget.
    float below = map.Map({r.center().x, r.yMin() - n * h}).y;
    float above = map.Map({r.center().x, r.yMax() + n * h}).y;
    float screenTop = float(Screen::height());
    if (below < 0 && above <= screenTop)
        upward_ = true;
    else if (below < 0)
        upward_ = -below > above - screenTop;  // the side it overflows less
}

void Dropdown::Hide() { expanded_ = false; }

void Dropdown::SetValue(int v) {
    v = Clamped(v);
    // Compared after clamping: with three options, 7 becomes 2, and if 2 is already chosen no
    // event is raised.
    if (v == value) return;
    value = v;
    RefreshShownValue();
    onValueChanged.Invoke(value);
}

// Also the setter registered for "value", so setting it through the registry raises no event.
void Dropdown::SetValueWithoutNotify(int v) {
    value = Clamped(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->text = options.empty() ? std::string() : options[size_t(Clamped(value))];
}

Rect Dropdown::ItemRect(int i) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    // The same fallback as in ChooseSide; the two must agree, or the side would be chosen for a
    // list of another height.
    float h = itemHeight > 0 ? itemHeight : r.height;
    // Row 0 is on top either way. For a widget from y 100 to 140 with three rows of 40, row 0
    // starts at 60 when opening down and at 220 when opening up, where row 2 starts at 140.
    if (upward_) return {r.xMin(), r.yMax() + float(int(options.size()) - 1 - i) * h, r.width, h};
    return {r.xMin(), r.yMin() - float(i + 1) * h, r.width, h};
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnUiFrame() {
    // Interactability can be lost while the list is open, with no click to close it.
    if (expanded_ && !IsInteractable()) Hide();
    RefreshShownValue();
}

void Dropdown::Paint(UiPainter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float arrow = std::min(r.height * 0.3f, r.width * 0.2f);
    Vector2 c(r.xMax() - arrow * 1.6f, r.center().y);
    // A small triangle pointing down (up while open).
    float dir = expanded_ ? 1.0f : -1.0f;
    painter.Polygon({{c.x - arrow * 0.6f, c.y - dir * arrow * 0.3f},
                     {c.x + arrow * 0.6f, c.y - dir * arrow * 0.3f},
                     {c.x, c.y + dir * arrow * 0.5f}},
                    textColor);
    if (captionText || options.empty()) return;
    Rect caption(r.xMin() + fontSize * 0.4f, r.y, r.width - arrow * 3.2f - fontSize * 0.4f,
                 r.height);
    painter.DrawText(caption, options[size_t(Clamped(value))],
                     TextStyle{kFace, false, fontSize, TextAnchor::MiddleLeft, false}, textColor);
}

void Dropdown::PaintOverlay(UiPainter& painter) {
    int n = int(options.size());
    if (n == 0) return;
    Rect first = ItemRect(0), last = ItemRect(n - 1);
    Rect all = Rect::MinMaxRect(last.xMin(), last.yMin(), first.xMax(), first.yMax());
    painter.FillRect(all, listColor);
    for (int i = 0; i < n; ++i) {
        Rect item = ItemRect(i);
        if (i == Clamped(value)) painter.FillRect(item, itemHighlightColor);
        Rect label(item.xMin() + fontSize * 0.4f, item.y, item.width - fontSize * 0.8f,
                   item.height);
        painter.DrawText(label, options[size_t(i)],
                         TextStyle{kFace, false, fontSize, TextAnchor::MiddleLeft, false},
                         textColor);
    }
}

// Goes by geometry alone and doesn't look at expanded_.
int Dropdown::ItemAt(Vector2 local) const {
    for (int i = 0; i < int(options.size()); ++i)
        if (ItemRect(i).Contains(local)) return i;
    return -1;
}

bool Dropdown::OverlayContains(Vector2 local) const { return ItemAt(local) >= 0; }

void Dropdown::OnOverlayClick(Vector2 local) {
    // The row is looked up first, and the list closes before SetValue, so listeners of
    // onValueChanged find it closed and may open it again. A miss just closes it.
    int i = ItemAt(local);
    Hide();
    if (i >= 0) SetValue(i);
}

void Dropdown::Register() {
    TypeRegistry::Register<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("captionText", &Dropdown::captionText)
        .Property(
            "value", [](const Dropdown& d) { return d.value; }, &Dropdown::SetValueWithoutNotify)
        .Field("fontSize", &Dropdown::fontSize)
        .Field("textColor", &Dropdown::textColor)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemHighlightColor", &Dropdown::itemHighlightColor)
        .Field("itemHeight", &Dropdown::itemHeight);
}

}  // namespace engine
