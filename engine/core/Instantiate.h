// Instantiate: a deep copy of a template hierarchy (a loaded prefab or a live object) made
// through the field registry. References into the copied hierarchy point at the copies; all
// others stay. The copy enters the running scene whole, so each Awake sees every part of it.
#pragma once

#include <concepts>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ValueCodec.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;
class Transform;

// Copies `original` and its descendants into `into`, which must not be running: every
// registered field, the enabled flags, names, tags, layers, active flags and local placement.
// `map` (optional) receives original -> copy for every object and component. Null, with the
// reason in *error, when a component type is not registered or cannot be created.
GameObject* CopyHierarchy(const GameObject& original, Scene& into, std::string* error = nullptr,
                          ObjectMap* map = nullptr);

namespace detail {
// Logs and returns null on failure. `want` names a component of the original whose copy is
// stored in *got.
GameObject* InstantiateCopy(const GameObject* original, const Vector3* position,
                            const Quaternion* rotation, Transform* parent,
                            const Component* want = nullptr, Component** got = nullptr);
}  // namespace detail

// At the original's world placement, or at its local placement under `parent`. The copy's root
// is named after the original with "(Clone)" appended.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return detail::InstantiateCopy(&original, nullptr, nullptr, parent);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return detail::InstantiateCopy(original, nullptr, nullptr, parent);
}
// At a world position and rotation, optionally under `parent`.
inline GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return detail::InstantiateCopy(&original, &position, &rotation, parent);
}
inline GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return detail::InstantiateCopy(original, &position, &rotation, parent);
}

// Copies the component's whole object and returns the copy's matching component.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T& component,
                                                        Transform* parent = nullptr) {
    Component* got = nullptr;
    detail::InstantiateCopy(component.gameObject(), nullptr, nullptr, parent, &component, &got);
    return static_cast<T*>(got);
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T& component, Vector3 position,
                                                        Quaternion rotation,
                                                        Transform* parent = nullptr) {
    Component* got = nullptr;
    detail::InstantiateCopy(component.gameObject(), &position, &rotation, parent, &component, &got);
    return static_cast<T*>(got);
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* component,
                                                        Transform* parent = nullptr) {
    if (component) return Instantiate(*component, parent);
    detail::InstantiateCopy(nullptr, nullptr, nullptr, parent);  // logs the missing template
    return nullptr;
}

}  // namespace engine
