#include "toolkit/Helper.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::Time;
using engine::Transform;

Routine Helper::Shrink(Transform* obj, float time, bool destroy) {
    Ref<Transform> target = obj;  // the piece may go before the routine ends
    if (!target) co_return;
    const Vector3 s0 = target->localScale();
    float t = 0;
    for (;;) {
        if (!target) co_return;
        // Tested before the division below, so a time of zero or less finishes at once and never
        // divides by zero.
        if (t >= time) {
            if (destroy) engine::Destroy(target->gameObject());
            co_return;
        }
        // Scales from the saved s0, not the current scale, so the shrink is linear: with time 2
        // and t 0.5 the factor is 0.75.
        target->setLocalScale(s0 * (1 - std::min(t / time, 1.0f)));
        co_await NextFrame{};
        t += Time::deltaTime();
    }
}

std::vector<Transform*>& Helper::OrderListByTransform(std::vector<Transform*>& list,
                                                      const Condition& condition) {
    int n = int(list.size());
    while (n > 0) {
        bool swapped = false;
        for (int i = 0; i < n; ++i) {
            if (i >= int(list.size()) - 1) break;  // the last index has no neighbour
            if (condition(list, i)) {
                std::swap(list[size_t(i)], list[size_t(i) + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
        --n;
    }
    return list;
}

namespace {

template <class Key>
std::vector<Transform*>& OrderBy(std::vector<Transform*>& list, Key key) {
    return Helper::OrderListByTransform(list, [key](const std::vector<Transform*>& l, int i) {
        return key(l[size_t(i)]) > key(l[size_t(i) + 1]);
    });
}

}  // namespace

std::vector<Transform*>& Helper::OrderListByXpos(std::vector<Transform*>& list) {
    return OrderBy(list, [](Transform* t) { return t->position().x; });
}
std::vector<Transform*>& Helper::OrderListByYpos(std::vector<Transform*>& list) {
    return OrderBy(list, [](Transform* t) { return t->position().y; });
}
std::vector<Transform*>& Helper::OrderListByZpos(std::vector<Transform*>& list) {
    return OrderBy(list, [](Transform* t) { return t->position().z; });
}
std::vector<Transform*>& Helper::OrderListByDisFromPoint(std::vector<Transform*>& list,
                                                         Vector3 pos) {
    return OrderBy(list, [pos](Transform* t) { return (t->position() - pos).sqrMagnitude(); });
}

// Follows only child 0 at each level, so a deeper branch under a later sibling is not found. Null
// comes back as null.
Transform* Helper::GetFurthestGrandChildByDepth(Transform* obj) {
    while (obj && obj->childCount() > 0) obj = obj->GetChild(0);
    return obj;
}

Routine Helper::V3LerpMotionCor(Transform* obj, Vector3 targetPos, float time) {
    Ref<Transform> target = obj;
    if (!target) co_return;
    const Vector3 s = target->position();
    float t = 0;
    while (t < time) {
        if (!target) co_return;
        target->setPosition(s + (targetPos - s) * (t / time));
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    // The loop stops at the first t at or past time, before placing that step, so this sets the
    // exact end. It also covers a time of zero.
    if (target) target->setPosition(targetPos);
}
