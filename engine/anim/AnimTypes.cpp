#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationCurve.h"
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
                reader.Fail(e.field(), e.message(), e.kind());  // the file is the reader's own
                return nullptr;
            }
        });
    // A curve field: {"keys": [...]}, a bare list of keys, a preset such as
    // {"easeInOut": [t0, v0, t1, v1]}, or "EaseInOut" / "Linear" for 0..1 over 0..1.
    TypeRegistry::Register<AnimationCurve>("AnimationCurve")
        .Codec(
            [](const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx) {
                try {
                    out = AnimationCurve::FromJson(j, animjson::Where{});
                    return true;
                } catch (const AnimationError& e) {
                    if (!e.field().empty()) ctx.path += (e.field().front() == '[' ? "" : ".") + e.field();
                    return ctx.Fail(e.kind(), e.message());
                }
            },
            [](const AnimationCurve& c) { return c.ToJson(); });
    TypeRegistry::Register<Animator>("Animator")
        .Property(
            "controller",
            [](const Animator& a) { return std::const_pointer_cast<AnimatorController>(a.controller()); },
            [](Animator& a, const std::shared_ptr<AnimatorController>& c) { a.setController(c); })
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime);
}

}  // namespace engine
