#include "engine/physics/CollisionFilter.h"

#include "engine/physics/BulletInterop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Layers: a pair meets only when each side's layer accepts the other's.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto owner = [](const btCollisionObject* o) -> const void* {
        switch (o->getUserIndex()) {
            case kBodyObject:
                return o->getUserPointer();
            case kProxyObject:
                return static_cast<const Collider*>(o->getUserPointer())->body_;
            default:
                return nullptr;
        }
    };
    int fa = a->getUserIndex2(), fb = b->getUserIndex2();
    if (!((fa | fb) & kMovingFlag)) return false;  // static geometry never meets itself
    if (a->getUserIndex() != kStaticObject && b->getUserIndex() != kStaticObject) {
        const void* oa = owner(a);
        if (oa && oa == owner(b)) return false;  // a body's own triggers and parts
    }
    if ((fa | fb) & kTriggerFlag) return true;  // a trigger with any rigidbody involved
    return ((fa | fb) & kDynamicFlag) != 0;     // kinematic and static solids do not touch
}

}  // namespace engine
