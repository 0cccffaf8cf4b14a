// A scene object: name, tag, layer, active flag, its transform and its components, which it
// owns. Created into a scene with GameObject::Create; destroyed through Runtime::Destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;
class Transform;

// Whether the component is a T (the class itself or one derived from it); defined in Component.h.
template <typename T>
bool ComponentIs(const Component* c);
template <typename T>
T* ComponentAs(Component* c);  // c must be a T

class GameObject : public Object {
public:
    // A new object in the given scene, or in the active scene when none is given.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }  // exact compare
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Changes whenever any object becomes active or inactive in its hierarchy.
    static std::uint64_t activationVersion() { return activationVersion_; }
    void SetActive(bool active);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> c);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void RefreshActiveInHierarchy();  // self and descendants; fires enable and disable
    void CollectInChildren(std::vector<Component*>& out, bool includeInactive,
                           bool (*match)(Component*)) const;
    Component* FindInParents(bool (*match)(Component*)) const;

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    static inline std::uint64_t activationVersion_ = 1;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (ComponentIs<T>(c.get())) return ComponentAs<T>(c.get());
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (ComponentIs<T>(c.get())) out.push_back(ComponentAs<T>(c.get()));
    return out;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectInChildren(found, includeInactive, [](Component* c) { return ComponentIs<T>(c); });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(ComponentAs<T>(c));
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    Component* c = FindInParents([](Component* x) { return ComponentIs<T>(x); });
    return c ? ComponentAs<T>(c) : nullptr;
}

}  // namespace engine
