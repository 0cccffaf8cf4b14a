/*
 * A click passes on to onClick only if the button is interactable at that very moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Register() { TypeRegistry::Register<Button>("Button").Base<Selectable>(); }

}  // namespace engine
