// Bullet's collision dispatcher, noting which contact manifolds it refreshed during a step
// (the pairs with an awake side), so contacts are gathered from those alone.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactDispatcher : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* config);

    // Manifolds processed since the last ClearProcessed().
    const std::vector<btPersistentManifold*>& processed() const { return processed_; }
    void ClearProcessed() { processed_.clear(); }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    std::vector<btPersistentManifold*> processed_;
    btManifoldArray scratch_;
};

}  // namespace engine
