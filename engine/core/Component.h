// Component: a piece of behaviour attached to a game object, with the life-cycle callbacks
// the runtime calls in its documented order. Behaviour is the name game code derives from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;    // physics
struct Collision;  // physics

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines owned by this component; they end with it. A routine runs up to its first
    // wait at once; on an inactive object or a disabled component it does not run at all (a
    // warning says why) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Life cycle, in the runtime's order. Game components override what they need.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The window lost the focus, was minimised or the app went to the background (true), or
    // came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Contacts, delivered by physics after each step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Checked once content has set the fields: false with the registered field name and the
    // reason when a value is one this component cannot work with (a negative radius, a far
    // clip below the near clip). The loader turns it into a content error.
    struct FieldProblem {
        std::string field, message;
    };
    virtual bool CheckFields(FieldProblem& /*problem*/) const { return true; }

    // The registered type name ("" for types the content registry does not know). Looked up
    // in the field registry by the dynamic type (defined in TypeRegistry.cpp), so a class never
    // spells its own name.
    const char* typeName() const;

    // A small number for the component's class, the same for every instance of it, so that a
    // search by type compares numbers instead of walking the class hierarchy each time.
    std::uint32_t typeSlot() const { return typeSlot_ ? typeSlot_ : AssignTypeSlot(); }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable was called and OnDisable not since
    bool listed_ = false;           // in the runtime's update list
    bool startQueued_ = false;      // waiting in the runtime's start queue
    int executionOrder_ = 0;
    mutable std::uint32_t typeSlot_ = 0;   // 0: not yet known
    std::uint32_t AssignTypeSlot() const;  // from the dynamic type: only once fully built
};

using Behaviour = Component;

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

namespace detail {
// What is known of each class (by type slot) for one target type T: 0 not yet asked,
// 1 not a T, 2 a T. The answer for a class never changes, so it is worked out once.
template <typename T>
struct TypeMatch {
    static inline std::vector<std::uint8_t> known;
    static bool Learn(const Component* c, std::uint32_t slot) {
        if (slot >= known.size()) known.resize(slot + 1, 0);
        known[slot] = dynamic_cast<const T*>(c) ? 2 : 1;
        return known[slot] == 2;
    }
};
}  // namespace detail

template <typename T>
bool ComponentIs(const Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c != nullptr;
    } else {
        if (!c) return false;
        std::uint32_t slot = c->typeSlot();
        const auto& known = detail::TypeMatch<Plain>::known;
        if (slot < known.size() && known[slot] != 0) return known[slot] == 2;
        return detail::TypeMatch<Plain>::Learn(c, slot);
    }
}

template <typename T>
T* ComponentAs(Component* c) {
    // Interfaces beside Component need the cross-cast; classes derived from it do not.
    if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
