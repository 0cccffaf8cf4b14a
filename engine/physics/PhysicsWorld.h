// The physics world: a runtime subsystem that owns the Bullet world, keeps it in step with
// the scene's rigidbodies and colliders, steps it once per fixed step, writes moving bodies
// back to their transforms and delivers trigger and collision contacts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LayerNames.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDebugLine.h"
#include "engine/physics/Rigidbody.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btVector3;

namespace engine {

class Collider;
class ContactTracker;
class MeshCollider;
class Rigidbody;
struct ColliderShape;

class PhysicsWorld : public Subsystem {
public:
    // settings/physics.json under the content root boot set (Assets::contentRoot()).
    static std::string DefaultSettingsPath();

    // Reads the settings file (missing: defaults; malformed: one error naming it, then
    // defaults) and adopts the rigidbodies and colliders already enabled in the scenes.
    PhysicsWorld() : PhysicsWorld(DefaultSettingsPath()) {}
    explicit PhysicsWorld(std::string settingsPath);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* instance() { return instance_; }

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);
    const LayerMatrix& layers() const { return layers_; }
    const LayerNames& layerNames() const { return layerNames_; }  // from the settings file
    void SetLayerCollision(int a, int b, bool collide);
    bool queriesHitTriggers = true;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    // Pushes pending changes (new or changed colliders and bodies, transforms moved by code)
    // into Bullet. Steps and queries do it first; exposed for tools and tests.
    void SyncTransforms() { Sync(); }

    // The debug view (--physics-debug): outlines of every collider. Colours: static green,
    // triggers yellow, kinematic blue, awake dynamic white, sleeping grey.
    bool debugDraw = false;
    void CollectDebugLines(std::vector<PhysicsDebugLine>& out);

    int colliderCount() const { return int(colliders_.size()); }
    int bodyCount() const { return int(bodies_.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ContactTracker;
    struct Bullet;

    // Registration, called by the components' enable and disable.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c, bool sendExits = true);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyKindChanged(Rigidbody* rb);
    void InterpolationChanged(Rigidbody* rb);

    void BeginDrawnPoses();  // before a step: the poses to draw from
    void EndDrawnPoses();    // after it: the poses to draw towards

    void MarkAttachDirty(Collider* c);
    void MarkBodyDirty(Rigidbody* rb);
    Rigidbody* FindBody(const Collider* c) const;
    void Detach(Collider* c);
    void AttachStatic(Collider* c);
    void RebuildBody(Rigidbody* rb);
    // RebuildBody's steps, in order.
    void TakeOutOfWorld(Rigidbody* rb);
    void ResizeShapes(std::vector<Collider*>& list);
    btCollisionShape* BuildBodyShape(Rigidbody* rb, int& group, int& mask);
    void SetBodyKind(Rigidbody* rb, btCollisionShape& shape, bool stopMotion);
    void PutIntoWorld(Rigidbody* rb, int group, int mask);
    static void PlaceInBody(Collider* c, const Transform* body, Vector3 pos, Quaternion inv);
    bool RescaleInPlace(Rigidbody* rb);  // false: only a rebuild can give it the new size
    void ForgetContactPointsOfRescaled();
    void PlaceProxies(Rigidbody* rb, Vector3 pos, Quaternion rot);
    void RetireShape(std::unique_ptr<ColliderShape> s);

    void Sync();
    void DetectChanges();
    void ResolveAttachments();
    void PushPoses();
    void WriteBack();
    void SortBodies();
    void RefreshAabbs();
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void WakeAround(const btCollisionObject* o);
    void MarkAwake(btCollisionObject* o);  // a body woken before the step
    int GroupOf(int layer) const { return LayerMatrix::Valid(layer) ? int(1u << layer) : 0; }
    int MaskOf(int layer) const { return int(layers_.Mask(layer)); }

    // The collider a contact or query result refers to (child index for compound bodies).
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static int LayerBit(const Collider* c);
    static bool IsTrigger(const Collider* c);
    struct RayQuery;
    struct OverlapQuery;
    struct WakeQuery;

    static inline PhysicsWorld* instance_ = nullptr;

    std::string settingsPath_;
    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<ContactTracker> contacts_;
    Vector3 gravity_{0, -9.81f, 0};
    LayerMatrix layers_;
    LayerNames layerNames_;

    // What the per-step scan for changes made by code reads, kept together so the scan
    // touches only the transforms and game objects themselves.
    struct StaticWatch {
        const Transform* tf;
        const GameObject* go;
        std::uint64_t version;  // of the transform when the pose was taken
        int layer;
        Collider* collider;
    };
    struct BodyWatch {
        Rigidbody* rb;
        const Transform* tf;
        const GameObject* go;
        btRigidBody* body;
        std::uint64_t version;  // of the transform when body and transform last agreed
        int layer;
        bool inWorld;
        bool kinematic;
        bool ownCollidersOnly;  // every collider on the body's own object
        bool movedByTarget;     // a MovePosition to write back after the step
        int moverSlot;          // index into awake_
    };
    BodyWatch& WatchOf(const Rigidbody* rb) { return bodies_[size_t(rb->registryIndex_)]; }
    void ReindexBodies();

    std::vector<Collider*> colliders_;          // every registered collider
    std::vector<MeshCollider*> meshColliders_;  // those whose mesh may change under them
    std::vector<Rigidbody*> interpolated_;      // bodies drawn between their steps
    std::vector<StaticWatch> statics_;          // those standing as static geometry
    std::vector<BodyWatch> bodies_;             // every registered body, parents before children
    std::unordered_map<const Transform*, Rigidbody*> bodyByTransform_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Collider*> movedStatics_;
    std::vector<Rigidbody*> movedBodies_;
    std::vector<std::uint8_t> awake_;  // per body slot: awake when the step looks for contacts
    std::vector<int> freeMoverSlots_;
    std::vector<std::unique_ptr<ColliderShape>> retiredShapes_;  // freed once nothing uses them
    std::vector<const btCollisionObject*> rescaled_;  // resized in place during this sync
    bool bodiesUnsorted_ = false;
    bool aabbsStale_ = false;
    bool syncing_ = false;
};

}  // namespace engine
