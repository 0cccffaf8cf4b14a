// An on/off switch: each click flips isOn and raises onValueChanged. Its check mark graphic is
// shown while on; without one it draws a box with a check itself.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    static void Register();  // its fields, for content

    bool isOn = false;
    Ref<Graphic> graphic;  // the check mark
    UiEvent<bool> onValueChanged;
    // Used when there is no check mark graphic.
    Color boxColor{1, 1, 1, 1};
    Color checkColor{0.15f, 0.55f, 0.95f, 1};

    void SetIsOn(bool on);  // raises onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

    void OnPointerClick(const PointerEventData& e) override;
    void OnUiFrame() override;
    void Paint(UiPainter& painter) override;
};

}  // namespace engine
