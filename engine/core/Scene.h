// A scene owns its game objects. A running scene gives them the life cycle; a scene that is
// not running (a loaded prefab's storage) only holds templates to copy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, bool running);
    ~Scene();  // deletes what is left without callbacks; the runtime unloads properly first
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool running() const { return running_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* FindRoot(std::string_view name) const;
    // A slash path from a root: "Canvas/HUD/Coins".
    GameObject* FindByPath(std::string_view path) const;
    int RootIndex(const GameObject* go) const;

    // Moves an object and its descendants to another scene (entering a running scene starts
    // their life cycle).
    static void MoveSubtree(GameObject* root, Scene* target);
    // The same for many roots of one scene in a single pass over it, so that moving every
    // root of a large scene stays linear.
    static void MoveSubtrees(const std::vector<GameObject*>& roots, Scene* target);

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    // Appends root and its descendants, parents before children.
    static void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);
    // Releases many at once in one pass, in the scene's order (a mass destroy stays linear).
    std::vector<std::unique_ptr<GameObject>> ReleaseAll(const std::vector<GameObject*>& gos);

    std::string name_;
    bool running_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
};

}  // namespace engine
