// The extension families: short helpers game code calls on scene objects, components,
// collision reports, rigid bodies, lists, arrays and strings (namespace ext; a .cpp opens it
// with `using namespace ext;`).
//
// Form: plain free functions with the subject first, `Gc<Rigidbody>(go)`, `Tp(item)`,
// `ChildHide(panel, "1/0")`. They read like the member calls they stand for, overload and
// deduce like any function, and give ordinary compiler messages; a pipe form (`go | Gc<T>`)
// would need a function object per member and reads worse with extra arguments.
//
// One definition serves every subject: a scene object, any component (the transform
// included) or a Ref to either, and a collision report (the other body's object: its
// rigidbody's when it has one). There is no 2D physics world, so no 2D collision report.
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace ext {

enum class Space { Self, World };

inline engine::GameObject* GoOf(const engine::GameObject* g) {
    return const_cast<engine::GameObject*>(g);
}
inline engine::GameObject* GoOf(const engine::Component* c) {
    return c ? c->gameObject() : nullptr;
}
inline engine::GameObject* GoOf(const engine::Collision& c) {
    return c.rigidbody ? c.rigidbody->gameObject() : c.gameObject();
}
template <class T>
engine::GameObject* GoOf(const engine::Ref<T>& r) {
    return GoOf(r.get());
}

template <class S>
concept Subject = requires(const S& s) {
    { GoOf(s) } -> std::same_as<engine::GameObject*>;
};

template <Subject S>
engine::Transform* TfOf(const S& s) {
    return GoOf(s)->transform();
}

// What a <T> member answers for an object: the object itself for T = GameObject, else its T.
template <class T>
T* Pick(engine::GameObject* g) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return g;
    else
        return g ? g->GetComponent<T>() : nullptr;
}
template <class T>
T* Pick(engine::Transform* t) {
    return Pick<T>(t ? t->gameObject() : nullptr);
}

}  // namespace ext
