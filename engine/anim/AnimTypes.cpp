/*
 * Registers the three animation types for content in one call, by running each type's own
 * Register.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

void RegisterAnimTypes() {
    AnimatorController::Register();
    AnimationCurve::Register();
    Animator::Register();
}

}  // namespace engine
