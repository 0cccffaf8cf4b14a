#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes() {
    // resources/NAME.json: {"type": "AnimatorController", ...the controller's own shape}
    Assets::RegisterType<AnimatorController>(
        "AnimatorController",
        [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<AnimatorController> {
            nlohmann::json body = doc;
            body.erase("type");
            try {
                return AnimatorController::FromJson(body, reader.file());
            } catch (const AnimationError& e) {
                reader.Fail("", e.what());
                return nullptr;
            }
        });
    TypeRegistry::Register<Animator>("Animator")
        .Property(
            "controller",
            [](const Animator& a) { return std::const_pointer_cast<AnimatorController>(a.controller()); },
            [](Animator& a, const std::shared_ptr<AnimatorController>& c) { a.setController(c); })
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime);
}

}  // namespace engine
