// Helper: small list and hierarchy tools of the world code: the shrink-and-destroy routine of
// released pieces, stable in-place orderings by position or distance, and a linear move routine.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "toolkit/Types.h"

struct Helper {
    Helper() = delete;

    using Condition = std::function<bool(const std::vector<engine::Transform*>&, int)>;

    // Routine: scales obj down to nothing over `time` seconds, then destroys its object when
    // `destroy` (the last scale set is slightly above zero).
    static engine::Routine Shrink(engine::Transform* obj, float time, bool destroy);

    // The scene objects of the components, same order and length (null for a null entry).
    template <class T>
    static std::vector<engine::GameObject*> MbArrayToGoArray(const std::vector<T*>& arr) {
        std::vector<engine::GameObject*> out;
        out.reserve(arr.size());
        for (T* c : arr) out.push_back(c ? c->gameObject() : nullptr);
        return out;
    }

    // Neighbour-swap passes: entries i and i + 1 swap while condition(list, i) holds; stable.
    static std::vector<engine::Transform*>& OrderListByTransform(
        std::vector<engine::Transform*>& list, const Condition& condition);
    static std::vector<engine::Transform*>& OrderListByXpos(
        std::vector<engine::Transform*>& list);  // ascending x
    static std::vector<engine::Transform*>& OrderListByYpos(
        std::vector<engine::Transform*>& list);  // ascending y
    static std::vector<engine::Transform*>& OrderListByZpos(
        std::vector<engine::Transform*>& list);  // ascending z
    static std::vector<engine::Transform*>& OrderListByDisFromPoint(
        std::vector<engine::Transform*>& list,
        Vector3 pos);  // nearest first

    // First children followed down; obj itself when it has none.
    static engine::Transform* GetFurthestGrandChildByDepth(engine::Transform* obj);
    static Vector3 RemoveY(Vector3 v) { return {v.x, 0, v.z}; }

    // Routine: moves obj from where it is to targetPos in `time` seconds, ending exactly there.
    static engine::Routine V3LerpMotionCor(engine::Transform* obj, Vector3 targetPos, float time);
};
