// A button: raises onClick when the pointer goes down and comes up over it while it is
// interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    static void Register();  // its fields, for content

    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
