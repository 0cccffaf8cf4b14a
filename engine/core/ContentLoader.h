// Builds game objects from the object descriptions of a scene or prefab file into a scene
// that is not running: first every object and component, then every field, so that a
// reference by path may point anywhere in the file. Used by Assets. Every object it creates,
// prefab copies included, is taken from a budget that one whole load shares (the prefabs it
// loads on the way included), so that prefabs that copy each other cannot take the memory.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;
class TypeInfo;

class ContentLoader {
public:
    static constexpr int kMaxHierarchyDepth =
        256;  // levels of objects, prefabs inside prefabs included
    static constexpr size_t kMaxObjects =
        1'000'000;  // game objects and components one load may create

    // `objectsLeft`: what the load this file belongs to may still create; spent as it builds.
    ContentLoader(std::string file, Scene& into, size_t& objectsLeft)
        : file_(std::move(file)), scene_(into), objectsLeft_(objectsLeft) {}

    // One object and its children; null after an error.
    GameObject* Build(const nlohmann::json& object, Transform* parent,
                      const std::string& parentPath);
    // The fields of every component built so far; false after an error.
    bool ReadFields();
    const ContentError& error() const { return error_; }

private:
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const nlohmann::json* fields;
        std::string object;
    };
    bool Stopped(const std::string& object);  // true (with the error set) once a stop is pending
    // Takes `count` objects from the budget; false (with the error set) when too few are left.
    bool Spend(size_t count, const std::string& object, const std::string& component,
               const std::string& field);
    bool Fail(ContentError::Kind kind, std::string object, std::string component, std::string field,
              std::string message);
    bool ApplyObject(GameObject& go, const nlohmann::json& j, const std::string& path,
                     bool prefabInstance);
    bool ApplyTransform(Transform& t, const nlohmann::json& j, const std::string& path);
    bool AddComponents(GameObject& go, const nlohmann::json& list, const std::string& path,
                       bool prefabInstance);
    // A reference's target by slash path; the roots are indexed once, so that a file where
    // every object refers to another stays linear.
    GameObject* FindByPath(std::string_view path);

    std::string file_;
    Scene& scene_;
    size_t& objectsLeft_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, GameObject*> roots_;  // by name: the first root of that name
    bool rootsIndexed_ = false;
    ContentError error_;
};

}  // namespace engine
