// A choice among text options: a click opens the list, a click on an item picks it (value is
// its index) and raises onValueChanged, a click anywhere else closes the list.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// The caption shows the chosen option, in captionText when one is set.
class Dropdown : public Selectable {
public:
    static void Register();                             // its fields, for content
    static constexpr const char* kFace = "DejaVuSans";  // its caption and items, regular

    std::vector<std::string> options;
    int value = 0;
    UiEvent<int> onValueChanged;
    Ref<Text> captionText;  // none: the drop-down draws its caption itself
    float fontSize = 36;
    Color textColor{0.13f, 0.13f, 0.13f, 1};
    Color listColor{1, 1, 1, 1};
    Color itemHighlightColor{0.8f, 0.9f, 1, 1};
    float itemHeight = 0;  // canvas units; 0: the widget's own height

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    void SetValue(int v);  // clamped to the options; raises onValueChanged on a change
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    // Local frame: the list hangs below the widget, or stands above it when it would leave
    // the screen at the bottom and fits better above.
    Rect ItemRect(int i) const;

    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;
    void OnUiFrame() override;
    void Paint(UiPainter& painter) override;
    bool hasOverlay() const override { return expanded_; }
    void PaintOverlay(UiPainter& painter) override;
    bool OverlayContains(Vector2 local) const override;
    void OnOverlayClick(Vector2 local) override;
    void CloseOverlay() override { Hide(); }

private:
    int Clamped(int v) const;
    int ItemAt(Vector2 local) const;  // the option under a local point, or -1
    void ChooseSide();
    bool expanded_ = false;
    bool upward_ = false;
};

}  // namespace engine
