#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Kept for when no world is running, so game code reads the same values before and after.
Vector3 gDefaultGravity{0, -9.81f, 0};
bool gHitTriggers = true;
}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::instance();
    return w ? w->gravity() : gDefaultGravity;
}

void Physics::setGravity(Vector3 g) {
    if (PhysicsWorld* w = PhysicsWorld::instance())
        w->setGravity(g);
    else
        gDefaultGravity = g;
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::instance();
    return w ? w->queriesHitTriggers : gHitTriggers;
}

void Physics::setQueriesHitTriggers(bool on) {
    if (PhysicsWorld* w = PhysicsWorld::instance())
        w->queriesHitTriggers = on;
    else
        gHitTriggers = on;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::instance();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::instance();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The matrix stores which layers collide, the opposite of ignore, hence the negation here and
    // in GetIgnoreLayerCollision.
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = PhysicsWorld::instance();
    // With no world no pair counts as ignored, so the answer is false.
    return w && !w->layers().Collides(layer1, layer2);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->SyncTransforms();
}

}  // namespace engine
