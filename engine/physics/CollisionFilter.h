// Decides which broadphase pairs become contacts: the layer matrix, never two static
// objects, never a body with its own parts, and solid pairs only when one side is dynamic.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class CollisionFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace engine
