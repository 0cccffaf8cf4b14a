// Game-facing physics: the gravity setting, the layer collision matrix and scene queries
// (ray casts, sphere overlaps), answered by the running PhysicsWorld.
//
// Contacts end with an exit, however they end. A collider that is disabled, deactivated with
// its object or destroyed while inside a trigger sends OnTriggerExit to both sides at once
// (during the disable or destroy, not at the next step), so a zone left that way is left for
// the game too. A side being destroyed is not called; when a whole scene unloads its objects
// hear none. A listener that ends a contact while its enter is being delivered: the exit
// goes to exactly the listeners that heard the enter.
//
// Drawn poses. A Rigidbody with interpolation Interpolate is drawn between its last two
// physics states (the renderer and cameras use Transform::drawnPosition and friends), so it
// moves evenly although steps come at 50 Hz and frames at 60. Transform::position() and
// Rigidbody::position() stay the physics pose; a follow camera that should move as evenly
// reads its target's drawnPosition().
#pragma once

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();  // (0, -9.81, 0) unless the settings or code say otherwise
    static void setGravity(Vector3 g);
    static bool queriesHitTriggers();  // true by default
    static void setQueriesHitTriggers(bool on);

    // The closest collider along the ray within maxDistance on the layers of layerMask.
    // A collider the ray starts inside is not reported.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, once each, in creation order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (symmetric).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Applies transform changes made by code to the physics world now (queries do it anyway).
    static void SyncTransforms();
};

}  // namespace engine
