#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = &Runtime::Current().activeScene();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), scene));
    return scene->Adopt(std::move(go));
}

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
    name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    transform_->typeSlot();  // while its type is whole
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    c->name_ = name_;
    c->typeSlot();  // now, while its type is whole: a lookup during its destruction must not see a
                    // base
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (Runtime::HasCurrent()) Runtime::Current().OnComponentAdded(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_->parent();
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        // Children may still differ after a re-parent.
        for (Transform* c : transform_->children()) c->gameObject()->RefreshActiveInHierarchy();
        return;
    }
    activeInHierarchy_ = now;
    ++activationVersion_;
    bool running = scene_ && scene_->running() && Runtime::HasCurrent();
    // Enable from the top down; disable from the top down as well, as objects report it.
    if (running) Runtime::Current().OnActiveChanged(this);
    // The callbacks above may destroy children.
    std::vector<Ref<Transform>> children(transform_->children().begin(),
                                         transform_->children().end());
    for (const Ref<Transform>& c : children)
        if (c) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::CollectInChildren(std::vector<Component*>& out, bool includeInactive,
                                   bool (*match)(Component*)) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (match(c.get())) out.push_back(c.get());
    for (Transform* t : transform_->children())
        t->gameObject()->CollectInChildren(out, includeInactive, match);
}

Component* GameObject::FindInParents(bool (*match)(Component*)) const {
    for (const Transform* t = transform_; t; t = t->parent())
        for (const auto& c : t->gameObject()->components_)
            if (match(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
