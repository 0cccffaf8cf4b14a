#include "engine/core/ContentLoader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/StopRequest.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::array kObjectKeys{"name",      "tag",        "layer",    "active",
                                 "transform", "components", "children", "prefab"};
constexpr std::array kTransformKeys{"position", "rotation", "scale"};
constexpr std::array kComponentKeys{"type", "enabled", "fields"};

// Compares text, not pointers, because `key` is a string_view; the match is exact and
// case-sensitive.
template <size_t N>
bool Known(const std::array<const char*, N>& keys, std::string_view key) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

template <size_t N>
std::string List(const std::array<const char*, N>& keys) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

std::string Shown(const json& j) { return ContentJson::Short(j); }

// Counts `t` itself: null gives 0, a root gives 1, a root's child gives 2. For a new object's
// parent this is the number of levels above the object.
int Ancestors(const Transform* t) {
    int n = 0;
    for (; t; t = t->parent()) ++n;
    return n;
}

// Levels of the subtree under and including `root`, counted without recursion.
int Height(const GameObject& root) {
    // The explicit stack holds transforms still to visit with their level. The root is level 1, so
    // a lone object has height 1 and a root with a grandchild has height 3.
    int most = 0;
    std::vector<std::pair<const Transform*, int>> open{{root.transform(), 1}};
    while (!open.empty()) {
        auto [t, level] = open.back();
        open.pop_back();
        most = std::max(most, level);
        for (const Transform* c : t->children()) open.push_back({c, level + 1});
    }
    return most;
}

// The game objects and components of the hierarchy under `root`, counted up to `most` + 1 (a
// copy that would not fit is not counted to its end).
size_t ObjectsIn(const GameObject& root, size_t most) {
    size_t n = 0;
    std::vector<const Transform*> open{root.transform()};
    while (!open.empty() && n <= most) {
        const Transform* t = open.back();
        open.pop_back();
        n += t->gameObject()->components().size();  // the transform stands for its object
        for (const Transform* c : t->children()) open.push_back(c);
    }
    return n;
}

}  // namespace

bool ContentLoader::Spend(size_t count, const std::string& object, const std::string& component,
                          const std::string& field) {
    if (count <= objectsLeft_) {
        objectsLeft_ -= count;
        return true;
    }
    return Fail(ContentError::Kind::TooLarge, object, component, field,
                "the load would create more than " + std::to_string(kMaxObjects) +
                    " game objects and components (prefab copies included)");
}

bool ContentLoader::Stopped(const std::string& object) {
    if (!StopRequest::pending()) return false;
    Fail(ContentError::Kind::Interrupted, object, "", "",
         std::string("a stop was asked for (") + StopRequest::signalName() + ")");
    return true;
}

bool ContentLoader::Fail(ContentError::Kind kind, std::string object, std::string component,
                         std::string field, std::string message) {
    error_ = {
        kind, file_, std::move(object), std::move(component), std::move(field), std::move(message)};
    return false;
}

GameObject* ContentLoader::Build(const json& j, Transform* parent, const std::string& parentPath) {
    auto where = [&](const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    };
    // Checked for every object: a large file must not hold a stop back until its end.
    if (Stopped(parentPath)) return nullptr;
    if (!j.is_object()) {
        Fail(ContentError::Kind::Malformed, parentPath, "", "",
             "an object must be a JSON object, got " + Shown(j));
        return nullptr;
    }
    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            Fail(ContentError::Kind::BadValue, where("?"), "", "name",
                 "expected a string, got " + Shown(j["name"]));
            return nullptr;
        }
        name = j["name"].get<std::string>();
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Known(kObjectKeys, it.key())) {
            Fail(ContentError::Kind::Malformed, where(name), "", it.key(),
                 "unknown key (an object has " + List(kObjectKeys) + ")");
            return nullptr;
        }

    GameObject* go = nullptr;
    bool instance = j.contains("prefab");
    if (instance) {
        const json& p = j["prefab"];
        if (!p.is_string()) {
            Fail(ContentError::Kind::BadValue, where(name), "", "prefab",
                 "expected an asset path, got " + Shown(p));
            return nullptr;
        }
        std::string assetPath = p.get<std::string>();
        ContentError inner;
        GameObject* tmpl = Assets::LoadPrefab(assetPath, inner);
        if (!j.contains("name") && tmpl) name = tmpl->name();
        // Prefabs placed inside prefabs stack their depths; the engine walks hierarchies
        // recursively, so the total is bounded as one file's nesting is.
        if (tmpl && Ancestors(parent) + Height(*tmpl) > kMaxHierarchyDepth) {
            Fail(ContentError::Kind::Malformed, where(name), "", "prefab",
                 "prefab '" + assetPath + "' would nest objects deeper than " +
                     std::to_string(kMaxHierarchyDepth) + " levels");
            return nullptr;
        }
        if (!tmpl) {
            if (inner.kind == ContentError::Kind::MissingFile &&
                inner.file == Assets::FileOf(assetPath)) {
                Fail(ContentError::Kind::MissingAsset, where(name), "", "prefab",
                     "missing asset '" + assetPath + "' (no file " + inner.file + ")");
            } else {
                error_ = inner;
                error_.message += " (needed by " + file_ + ", object '" + where(name) + "')";
            }
            return nullptr;
        }
        if (!Spend(ObjectsIn(*tmpl, objectsLeft_), where(name), "", "prefab")) return nullptr;
        std::string why;
        go = CopyHierarchy(*tmpl, scene_, &why);
        if (!go) {
            Fail(ContentError::Kind::Unregistered, where(name), "", "prefab", why);
            return nullptr;
        }
        go->setName(name);
    } else {
        if (Ancestors(parent) + 1 > kMaxHierarchyDepth) {  // children under a deep prefab copy
            Fail(ContentError::Kind::Malformed, where(name), "", "",
                 "objects nest deeper than " + std::to_string(kMaxHierarchyDepth) + " levels");
            return nullptr;
        }
        if (!Spend(1, where(name), "", "")) return nullptr;
        go = GameObject::Create(name, &scene_);
    }
    if (parent) go->transform()->SetParent(parent, false);
    if (!ApplyObject(*go, j, where(name), instance)) return nullptr;
    return go;
}

bool ContentLoader::ApplyObject(GameObject& go, const json& j, const std::string& path,
                                bool instance) {
    if (j.contains("tag")) {
        if (!j["tag"].is_string())
            return Fail(ContentError::Kind::BadValue, path, "", "tag",
                        "expected a string, got " + Shown(j["tag"]));
        go.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        const json& l = j["layer"];
        if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31)
            return Fail(ContentError::Kind::BadValue, path, "", "layer",
                        "expected a layer 0 to 31, got " + Shown(l));
        go.setLayer(l.get<int>());
    }
    if (j.contains("transform") && !ApplyTransform(*go.transform(), j["transform"], path))
        return false;
    if (j.contains("components") && !AddComponents(go, j["components"], path, instance))
        return false;
    if (j.contains("children")) {
        const json& c = j["children"];
        if (!c.is_array())
            return Fail(ContentError::Kind::Malformed, path, "", "children",
                        "expected a list of objects, got " + Shown(c));
        for (const json& child : c)
            if (!Build(child, go.transform(), path)) return false;
    }
    // Last, so that building never depends on it (the scene is not running anyway).
    if (j.contains("active")) {
        if (!j["active"].is_boolean())
            return Fail(ContentError::Kind::BadValue, path, "", "active",
                        "expected true or false, got " + Shown(j["active"]));
        go.SetActive(j["active"].get<bool>());
    }
    return true;
}

bool ContentLoader::ApplyTransform(Transform& t, const json& j, const std::string& path) {
    if (!j.is_object())
        return Fail(ContentError::Kind::Malformed, path, "", "transform",
                    "expected an object with " + List(kTransformKeys) + ", got " + Shown(j));
    // All keys are checked before any value is set, so a misspelt key leaves the transform
    // untouched.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Known(kTransformKeys, it.key()))
            return Fail(ContentError::Kind::Malformed, path, "", "transform." + it.key(),
                        "unknown key (a transform has " + List(kTransformKeys) + ")");
    ReadContext ctx;
    // Captures ctx by reference and so reports what the latest ReadValue left there; ctx.path
    // extends the key with the place inside the value.
    auto failed = [&](const char* key) {
        return Fail(ctx.kind, path, "", std::string("transform.") + key + ctx.path, ctx.message);
    };
    if (j.contains("position")) {
        Vector3 p;
        if (!ReadValue(j["position"], p, ctx)) return failed("position");
        t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Quaternion q;
        if (!ReadValue(j["rotation"], q, ctx)) return failed("rotation");
        t.setLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vector3 s;
        if (!ReadValue(j["scale"], s, ctx)) return failed("scale");
        t.setLocalScale(s);
    }
    return true;
}

bool ContentLoader::AddComponents(GameObject& go, const json& list, const std::string& path,
                                  bool prefabInstance) {
    if (!list.is_array())
        return Fail(ContentError::Kind::Malformed, path, "", "components",
                    "expected a list, got " + Shown(list));
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return Fail(ContentError::Kind::Malformed, path, "", "components",
                        "a component is {\"type\": NAME, \"fields\": {...}}, got " + Shown(entry));
        std::string typeName = entry["type"].get<std::string>();
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!Known(kComponentKeys, it.key()))
                return Fail(ContentError::Kind::Malformed, path, typeName, it.key(),
                            "unknown key (a component has " + List(kComponentKeys) + ")");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent())
            return Fail(ContentError::Kind::UnknownType, path, typeName, "",
                        "unknown component type '" + typeName + "'");

        Component* c = nullptr;
        if (type->type() == std::type_index(typeid(Transform))) {
            c = go.transform();
        } else if (prefabInstance) {  // entries on a prefab copy change its components of that type
            for (const auto& existing : go.components())
                if (TypeRegistry::Of(*existing) == type) {
                    c = existing.get();
                    break;
                }
        }
        if (!c) {
            if (!type->creatable())
                return Fail(ContentError::Kind::BadValue, path, typeName, "",
                            "component type '" + typeName + "' cannot be added by content");
            if (!Spend(1, path, typeName, "")) return false;
            c = go.AddComponent(type->Create());
        }
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean())
                return Fail(ContentError::Kind::BadValue, path, typeName, "enabled",
                            "expected true or false, got " + Shown(entry["enabled"]));
            c->setEnabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) {
            const json& fields = entry["fields"];
            if (!fields.is_object())
                return Fail(ContentError::Kind::Malformed, path, typeName, "fields",
                            "expected an object of field values, got " + Shown(fields));
            pending_.push_back({c, type, &fields, path});
        }
    }
    return true;
}

GameObject* ContentLoader::FindByPath(std::string_view path) {
    if (!rootsIndexed_) {
        // try_emplace keeps the first root of a name and ignores later duplicates. The index is
        // built at the first lookup, so roots added afterwards are not found.
        for (const auto& go : scene_.objects())
            if (!go->transform()->parent()) roots_.try_emplace(go->name(), go.get());
        rootsIndexed_ = true;
    }
    // "Level/House/Door" looks up the root "Level" and then finds "House/Door" below it. Without a
    // slash the whole path is the root's name, and the return for npos must come before `slash +
    // 1`, which would wrap to 0.
    size_t slash = path.find('/');
    auto root = roots_.find(std::string(path.substr(0, slash)));
    if (root == roots_.end()) return nullptr;
    if (slash == std::string_view::npos) return root->second;
    Transform* t = root->second->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

bool ContentLoader::ReadFields() {
    ReadContext ctx;
    ctx.findObject = [this](std::string_view path) { return FindByPath(path); };
    for (const Pending& p : pending_) {
        if (Stopped(p.object)) return false;
        void* object = p.type->FromComponent(p.component);
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it)
            if (!TypeRegistry::Locate(*p.type, object, it.key()))
                return Fail(ContentError::Kind::UnknownField, p.object, p.type->name(), it.key(),
                            p.type->name() + " has no field '" + it.key() + "'");
        // In registration order, so that setters run in the order the type lists them.
        for (const TypeRegistry::Slot& s : TypeRegistry::Fields(*p.type, object)) {
            auto value = p.fields->find(s.field->name());
            if (value == p.fields->end()) continue;
            ctx.path.clear();
            ctx.nested.reset();
            if (s.field->Read(s.object, *value, ctx)) continue;
            if (ctx.nested) {
                error_ = *ctx.nested;
                error_.message += " (needed by " + file_ + ", object '" + p.object +
                                  "', component " + p.type->name() + ", field '" + s.field->name() +
                                  ctx.path + "')";
                return false;
            }
            return Fail(ctx.kind, p.object, p.type->name(), s.field->name() + ctx.path,
                        ctx.message);
        }
        Component::FieldProblem problem;
        if (!p.component->CheckFields(problem))
            return Fail(ContentError::Kind::BadValue, p.object, p.type->name(), problem.field,
                        problem.message);
    }
    return true;
}

}  // namespace engine
