#include "engine/physics/ContactDispatcher.h"

namespace engine {

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    setNearCallback(&ContactDispatcher::NearCallback);
}

void ContactDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    // Most pairs of a resting scene are asleep on both sides, and two sleeping sides cannot
    // start or end a touch: such a pair is not tested. (This world keeps no per-object ignore
    // lists, so sleep is the only reason to skip a pair here.)
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->isActive() && !b->isActive()) return;
    defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return;
    auto* self = static_cast<ContactDispatcher*>(&dispatcher);
    self->scratch_.resize(0);
    pair.m_algorithm->getAllContactManifolds(self->scratch_);
    for (int i = 0; i < self->scratch_.size(); ++i) self->processed_.push_back(self->scratch_[i]);
}

}  // namespace engine
