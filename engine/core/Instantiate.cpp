#include "engine/core/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// One object to copy; parent is an index into the node list, -1 for the root.
struct Node {
    const GameObject* original;
    int parent;
};

struct ComponentPair {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};

}  // namespace

GameObject* CopyHierarchy(const GameObject& original, Scene& into, std::string* error,
                          ObjectMap* mapOut) {
    auto fail = [&](std::string why) -> GameObject* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (into.running()) return fail("copies are built in a scene that is not running");

    // Depth first, children in order: the copies are created in the same order as content.
    std::vector<Node> nodes;
    std::vector<std::pair<const GameObject*, int>> stack{{&original, -1}};
    while (!stack.empty()) {
        auto [go, parent] = stack.back();
        stack.pop_back();
        int index = int(nodes.size());
        nodes.push_back({go, parent});
        const auto& children = go->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({(*it)->gameObject(), index});
    }

    // Every type is checked before anything is created: a failed copy leaves nothing behind.
    size_t componentCount = 0;
    std::vector<const TypeInfo*> types;  // per component after each transform, in node order
    for (const Node& n : nodes) {
        const auto& comps = n.original->components();
        for (size_t i = 1; i < comps.size(); ++i) {
            const TypeInfo* t = TypeRegistry::Of(*comps[i]);
            types.push_back(t);
            if (!t || !t->creatable()) {
                // Named first: typeid would run the expression of a polymorphic type.
                const Component& unknown = *comps[i];
                std::string name = t ? t->name() : detail::TypeNameOf(typeid(unknown));
                return fail("component type " + name + " on '" +
                            n.original->transform()->PathFromRoot() + "' is " +
                            (t ? "registered without a factory" : "not registered") +
                            ", so it cannot be copied");
            }
        }
        componentCount += comps.size();
    }

    ObjectMap local;
    ObjectMap& map = mapOut ? *mapOut : local;
    map.reserve(map.size() + componentCount + nodes.size());
    std::vector<GameObject*> copies(nodes.size());
    std::vector<ComponentPair> pairs;
    pairs.reserve(componentCount);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GameObject& src = *nodes[i].original;
        GameObject* dst = GameObject::Create(src.name(), &into);
        copies[i] = dst;
        dst->setTag(src.tag());
        dst->setLayer(src.layer());
        Transform* t = dst->transform();
        const Transform* st = src.transform();
        if (nodes[i].parent >= 0) t->SetParent(copies[size_t(nodes[i].parent)]->transform(), false);
        t->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
        t->setLocalScale(st->localScale());
        map[&src] = dst;
        map[st] = t;
        const auto& comps = src.components();
        for (size_t k = 1; k < comps.size(); ++k) {
            const TypeInfo* type = types[pairs.size()];
            Component* c = dst->AddComponent(type->Create());
            map[comps[k].get()] = c;
            pairs.push_back({comps[k].get(), c, type});
        }
    }
    // Fields once every copy exists, so that references inside the hierarchy find their copies.
    for (const ComponentPair& p : pairs) {
        TypeRegistry::CopyFields(*p.type, p.type->FromComponent(const_cast<Component*>(p.original)),
                                 p.type->FromComponent(p.copy), &map);
        if (!p.original->enabled()) p.copy->setEnabled(false);
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i].original->activeSelf()) copies[i]->SetActive(false);
    return copies[0];
}

namespace detail {

GameObject* InstantiateCopy(const GameObject* original, const Vector3* position,
                            const Quaternion* rotation, Transform* parent, const Component* want,
                            Component** got) {
    if (got) *got = nullptr;
    if (!original) {
        Log::Error("Instantiate: the template is missing or has been destroyed");
        return nullptr;
    }
    if (!Runtime::HasCurrent()) {
        Log::Error("Instantiate of '" + original->name() + "': no runtime is running");
        return nullptr;
    }
    Scene staging("Instantiate", false);
    std::string error;
    ObjectMap map;
    GameObject* copy = CopyHierarchy(*original, staging, &error, &map);
    if (!copy) {
        Log::Error("Instantiate of '" + original->name() + "': " + error);
        return nullptr;
    }
    copy->setName(original->name() + "(Clone)");

    Transform* t = copy->transform();
    const Transform* ot = original->transform();
    if (position) {
        Vector3 p = *position;
        Quaternion q = *rotation;
        if (parent) {
            p = parent->InverseTransformPoint(p);
            q = Quaternion::Inverse(parent->rotation()) * q;
        }
        t->SetLocalPositionAndRotation(p, q);
    } else if (!parent) {
        t->SetLocalPositionAndRotation(ot->position(), ot->rotation());
        t->setLocalScale(ot->lossyScale());
    }  // under a parent without a position: the original's local placement, already copied

    if (want && got) {
        auto it = map.find(want);
        if (it != map.end()) *got = static_cast<Component*>(it->second);
    }
    Ref<GameObject> result(copy);
    Ref<Component> wanted(got ? *got : nullptr);
    Runtime::Current().AdoptCopy(copy, parent);
    if (got) *got = wanted.get();  // its Awake may have destroyed it
    return result.get();
}

}  // namespace detail

}  // namespace engine
