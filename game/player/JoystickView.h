// The floating joystick drawn while the character is dragged: a ring at the drag's anchor as
// wide as the steering radius, and a knob at the finger, held inside the ring. Both hide when
// no drag is under way. Its object is a full-screen rectangle on the HUD.
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class RectTransform;
}

class JoystickView : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::RectTransform> ring;  // centred on its anchor point
    engine::Ref<engine::RectTransform> knob;

    void LateUpdate() override;  // after the controller moved the anchor this frame

private:
    void Show(bool on);
};
