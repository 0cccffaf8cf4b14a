#include "engine/core/Scene.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(std::string name, bool running) : name_(std::move(name)), running_(running) {}

Scene::~Scene() {
    // Children are owned by the scene too; clearing parents first keeps destruction flat.
    for (auto& go : objects_) {
        go->transform()->parent_ = nullptr;
        go->transform()->children_.clear();
    }
    objects_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : objects_)
        if (!go->transform()->parent()) roots.push_back(go.get());
    return roots;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& go : objects_)
        if (!go->transform()->parent() && go->name() == name && !go->destroyRequested())
            return go.get();
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    // For "Canvas/HUD/Coins" this looks up "Canvas" and leaves "HUD/Coins" to Transform::Find.
    // Without a slash the whole path is the root's name.
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Counts the roots stored before go; -1 when the scene does not hold it.
int Scene::RootIndex(const GameObject* go) const {
    int i = 0;
    for (const auto& o : objects_) {
        if (o.get() == go) return i;
        if (!o->transform()->parent()) ++i;
    }
    return -1;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    objects_.push_back(std::move(go));
    return objects_.back().get();
}

void Scene::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* c : root->transform()->children()) CollectSubtree(c->gameObject(), out);
}

std::vector<std::unique_ptr<GameObject>> Scene::ReleaseAll(const std::vector<GameObject*>& gos) {
    std::unordered_set<const GameObject*> wanted(gos.begin(), gos.end());
    std::vector<std::unique_ptr<GameObject>> out;
    out.reserve(gos.size());
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.reserve(objects_.size());
    for (auto& p : objects_) {
        if (wanted.count(p.get())) {
            // Owned by the caller from here on, and in no scene until adopted. Pointers this scene
            // does not hold are ignored.
            p->scene_ = nullptr;
            out.push_back(std::move(p));
        } else {
            kept.push_back(std::move(p));
        }
    }
    objects_.swap(kept);
    return out;
}

void Scene::MoveSubtree(GameObject* root, Scene* target) { MoveSubtrees({root}, target); }

void Scene::MoveSubtrees(const std::vector<GameObject*>& roots, Scene* target) {
    if (roots.empty() || !target) return;
    // The first root decides the source, so all roots must come from the same scene.
    Scene* from = roots.front()->scene();
    if (from == target) return;
    std::vector<GameObject*> moved;
    for (GameObject* root : roots) CollectSubtree(root, moved);
    // Every object is adopted before the first callback below, so callbacks find the complete set.
    for (auto& go : from->ReleaseAll(moved)) target->Adopt(std::move(go));
    if (target->running() && !from->running() && Runtime::HasCurrent()) {
        // A root's callbacks may destroy a later root.
        std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
        for (auto& r : refs)
            if (GameObject* go = r.get()) Runtime::Current().OnEnteredRunningScene(go);
    }
}

}  // namespace engine
