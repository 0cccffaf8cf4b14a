// Crt: creating scene objects. Copies of templates placed by a Tf (optionally destroyed after
// a delay, optionally answering a descendant's component), primitive shapes, the short-lived
// coloured effect, and copies scattered at random in a box (optionally kept apart).
// T = engine::GameObject answers the object itself, any other T its component of that type.
#pragma once

#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "toolkit/ChildPath.h"
#include "toolkit/PrimitiveShape.h"
#include "toolkit/RotType.h"
#include "toolkit/Tf.h"
#include "toolkit/Types.h"

struct Crt {
    static constexpr std::string_view kEffectPath = "Main/Effect";
    static constexpr float kEffectLife = 1;   // seconds
    static constexpr int kMaxDraws = 100000;  // RndGos gives up after this many points tried

    // A copy of goPf at world tf.t and tf.q() under parTf, then local scale tf.s and, when
    // name is not empty, that name. Null (after the engine's log line) without a template.
    template <class T = engine::GameObject>
    static T* Go(const engine::GameObject* goPf, const Tf& tf, std::string_view name = "",
                 engine::Transform* parTf = nullptr) {
        return Answer<T>(Copy(goPf, tf, name, parTf));
    }
    template <class T = engine::GameObject>
    static T* DstGo(const engine::GameObject* goPf, const Tf& tf, float time,
                    std::string_view name = "", engine::Transform* parTf = nullptr) {
        return Answer<T>(DestroyLater(Copy(goPf, tf, name, parTf), time));
    }
    // As Go, answering the descendant at the child path childs (null when it is not there).
    template <class T = engine::GameObject>
    static T* GoChild(const engine::GameObject* goPf, const Tf& tf, const ChildPath& childs,
                      std::string_view name = "", engine::Transform* parTf = nullptr) {
        return Answer<T>(Descend(Copy(goPf, tf, name, parTf), childs));
    }
    template <class T = engine::GameObject>
    static T* DstGoChild(const engine::GameObject* goPf, const Tf& tf, float time,
                         const ChildPath& childs, std::string_view name = "",
                         engine::Transform* parTf = nullptr) {
        return Answer<T>(Descend(DestroyLater(Copy(goPf, tf, name, parTf), time), childs));
    }

    // A new shape placed at tf, coloured col (white for the all-zero colour), then put under parTf.
    static engine::GameObject* Pri(PrimitiveShapeType type, const Tf& tf,
                                   Color col = Color::white(), std::string_view name = "",
                                   engine::Transform* parTf = nullptr);
    // A copy of "Main/Effect" at pos coloured col, gone after a second. The game puts it under
    // its controller's object (parTf); null after a logged error when the template is missing.
    static engine::GameObject* Effect(Vector3 pos, Color col, engine::Transform* parTf = nullptr);

    // A copy of a random template at pos, turned as rt says. Null for an empty list.
    static engine::GameObject* RndGo(Vector3 pos, std::span<engine::GameObject* const> goPfs,
                                     RotType rt = RotType::Def,
                                     Quaternion rot = Quaternion::identity(),
                                     engine::Transform* parTf = nullptr);
    // The same at a random point of the box between a and b.
    static engine::GameObject* RndGo(Vector3 a, Vector3 b,
                                     std::span<engine::GameObject* const> goPfs,
                                     RotType rt = RotType::Def,
                                     Quaternion rot = Quaternion::identity(),
                                     engine::Transform* parTf = nullptr);
    static std::vector<engine::GameObject*> RndGos(Vector3 a, Vector3 b,
                                                   std::span<engine::GameObject* const> goPfs,
                                                   int n, RotType rt = RotType::Def,
                                                   Quaternion rot = Quaternion::identity(),
                                                   engine::Transform* parTf = nullptr);
    // Copies at points at least dis apart from each other and from the objects in gos, which
    // count towards n: only the missing number is made. Gives up after kMaxDraws points tried.
    static std::vector<engine::GameObject*> RndGos(Vector3 a, Vector3 b,
                                                   std::span<engine::GameObject* const> goPfs,
                                                   int n, float dis, RotType rt = RotType::Def,
                                                   Quaternion rot = Quaternion::identity(),
                                                   engine::Transform* parTf = nullptr);
    static std::vector<engine::GameObject*> RndGos(Vector3 a, Vector3 b,
                                                   std::span<engine::GameObject* const> gos,
                                                   std::span<engine::GameObject* const> goPfs,
                                                   int n, float dis, RotType rt = RotType::Def,
                                                   Quaternion rot = Quaternion::identity(),
                                                   engine::Transform* parTf = nullptr);

private:
    static engine::GameObject* Copy(const engine::GameObject* goPf, const Tf& tf,
                                    std::string_view name, engine::Transform* parTf);
    static engine::GameObject* DestroyLater(engine::GameObject* go, float time);
    static engine::GameObject* Descend(engine::GameObject* go, const ChildPath& childs);
    template <class T>
    static T* Answer(engine::GameObject* go) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return go;
        else
            return go ? go->GetComponent<T>() : nullptr;
    }
};
