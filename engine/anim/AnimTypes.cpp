#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

void RegisterAnimTypes() {
    AnimatorController::Register();
    Animator::Register();
}

}  // namespace engine
