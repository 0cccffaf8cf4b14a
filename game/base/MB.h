// The base of the game's components: shortcuts for the game state, the pointer, the frame
// time, and the component's own object, transform and rigid body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/Types.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

class MB : public engine::Behaviour {
public:
    Vector3 mp;  // a pointer position kept for subclasses (the movement controller's press point)

    // GameController::State compared with one state.
    static bool IsStarting();
    static bool IsPlaying();
    static bool IsPause();
    static bool IsLevelCompleted();
    static bool IsGameOver();
    static bool IsSettings();
    static bool IsShifting();

    // The primary pointer in this frame, and the frame time.
    static bool IsDown();   // went down in this frame
    static bool IsClick();  // held in this frame
    static bool IsUp();     // released in this frame
    static Vector3 MP();    // pixels from the bottom-left corner; z = 0
    static float DT();      // scaled: 0 while paused

    engine::GameObject* go() const { return gameObject(); }
    engine::Transform* tf() const { return transform(); }
    engine::Rigidbody* rb() const;  // the own object's rigid body, cached; null when there is none

private:
    mutable engine::Ref<engine::Rigidbody> _rb;
};
