#include "game/player/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/base/A.h"
#include "game/base/Player.h"
#include "game/player/PlayerHoleIoController.h"

void JoystickView::LateUpdate() {
    ::Player* player = A::Player();
    auto* steering = player ? player->GetComponent<PlayerHoleIoController>() : nullptr;
    auto* area = GetComponent<engine::RectTransform>();
    Vector2 anchor, finger, edge;
    const Vector3 a = steering ? steering->Anchor() : Vector3::zero();
    const bool on = steering && area && steering->Dragging() && ring && knob &&
                    area->ScreenPointToLocal({a.x, a.y}, anchor) &&
                    area->ScreenPointToLocal({MP().x, MP().y}, finger) &&
                    area->ScreenPointToLocal({a.x + steering->radius, a.y}, edge);
    Show(on);
    if (!on) return;
    const float reach = (edge - anchor).magnitude();  // the steering radius in canvas units
    ring->sizeDelta = {2 * reach, 2 * reach};
    ring->anchoredPosition = anchor;
    Vector2 offset = finger - anchor;
    if (offset.magnitude() > reach) offset = offset.normalized() * reach;
    knob->anchoredPosition = anchor + offset;
}

void JoystickView::Show(bool on) {
    for (engine::RectTransform* part : {ring.get(), knob.get()})
        if (part && part->gameObject()->activeSelf() != on) part->gameObject()->SetActive(on);
}

void JoystickView::Register() {
    engine::TypeRegistry::Register<JoystickView>("JoystickView")
        .Field("ring", &JoystickView::ring)
        .Field("knob", &JoystickView::knob);
}
