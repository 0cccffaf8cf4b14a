// The physics world over Bullet. Sections (search for "// ---- NAME"):
//   set-up        settings, gravity, the layer matrix
//   lookups       collider of a Bullet object, layer bits, the body a collider moves with
//   registration  colliders and bodies coming and going, changes marked for the next sync
//   structure     which body carries which collider; RebuildBody and its steps
//   keeping Bullet in step with the scene
//                 change detection, poses pushed in before a step and written back after it
//   the step      FixedStep: sync, step, contacts
//   queries       ray casts and sphere overlaps
//   debug view    collider outlines
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Contact friction is the product of both sides: at this value two surfaces meet with 0.6.
constexpr float kFriction = 0.7745967f;
// Rays longer than this lose precision in single-precision Bullet.
constexpr float kMaxRayLength = 1e5f;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

Pose ShapePoseOf(const Transform* t, Vector3 center) {
    return {t->TransformPoint(center), t->rotation()};
}

// The limit is on the squared length, so it means a length under 1e-5.
bool NearZero(Vector3 v) { return v.sqrMagnitude() < 1e-10f; }
// q and -q are the same rotation, so the sign of w is dropped. w is the cosine of half the angle,
// so the limit lets through about 0.16 degrees.
bool NearIdentity(Quaternion q) { return std::fabs(std::fabs(q.w) - 1) < 1e-6f; }

// Counts the ancestors: 0 for a root, 1 for its child. SortBodies orders bodies by this.
int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

bool HitsTriggers(QueryTriggerInteraction triggers, bool global) {
    return triggers == QueryTriggerInteraction::UseGlobal
               ? global
               : triggers == QueryTriggerInteraction::Collide;
}

// The queries' broadphase test: the object's layer group, and triggers only when wanted.
bool QueryWants(const btBroadphaseProxy* p, int layerMask, bool hitTriggers) {
    // A body's group is the union of its solid parts' layers, so passing here means only that some
    // part may match; the queries check the collider itself later. A body without solid parts has
    // group 0 and is never reported.
    if (!(p->m_collisionFilterGroup & layerMask)) return false;
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return hitTriggers || !(o->getUserIndex2() & kTriggerFlag);
}

}  // namespace

struct PhysicsWorld::Bullet {  // in construction order; the world goes first
    btDefaultCollisionConfiguration config;
    ContactDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    CollisionFilter filter;
    PhysicsDebugDraw debugDraw;
    btSphereShape placeholder{0.05f};  // the shape of a body without solid colliders
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// Ray cast: layer mask and trigger choice per object, then per collider of a compound.
struct PhysicsWorld::RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return QueryWants(p, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, index);
        if (!c || !(LayerBit(c) & layerMask)) return m_closestHitFraction;
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // the ray starts inside it
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int layerMask;
    bool hitTriggers;
    Collider* hit = nullptr;
};

// Sphere overlap: every collider with a contact of depth zero or more.
struct PhysicsWorld::OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject* p, int mask, bool triggers,
                 std::vector<Collider*>& result)
        : probe(p), layerMask(mask), hitTriggers(triggers), out(result) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return QueryWants(p, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* o =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ColliderOf(o, probeFirst ? index1 : index0);
        if (c && (LayerBit(c) & layerMask) && (hitTriggers || !IsTrigger(c))) out.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*>& out;
};

// Wakes the dynamic bodies in a box: static geometry that moves or goes away must not
// leave sleeping bodies hanging in the air or holding stale contacts.
struct PhysicsWorld::WakeQuery : btBroadphaseAabbCallback {
    explicit WakeQuery(PhysicsWorld& w) : world(w) {}
    bool process(const btBroadphaseProxy* p) override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        // Proxies and static objects are passed over, and so are kinematic bodies, which
        // RebuildBody keeps from ever sleeping.
        if (o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject()) world.MarkAwake(o);
        return true;
    }
    PhysicsWorld& world;
};

// ---- set-up ---------------------------------------------------------------------------

std::string PhysicsWorld::DefaultSettingsPath() {
    return Assets::contentRoot() + "/settings/physics.json";
}

PhysicsWorld::PhysicsWorld(std::string settingsPath)
    : settingsPath_(std::move(settingsPath)), bt_(std::make_unique<Bullet>()) {
    if (instance_)
        Log::Error("a second physics world was created; the first one stops answering queries");
    instance_ = this;
    contacts_ = std::make_unique<ContactTracker>(bt_->dispatcher, awake_);

    PhysicsSettings settings;
    std::string error;
    if (!PhysicsSettings::Load(settingsPath_, settings, error)) Log::Error(error);
    gravity_ = settings.gravity;
    layers_ = settings.layers;
    layerNames_ = settings.names;

    // Several contact points per step for convex hulls, so pieces land flat instead of
    // tipping on the single point GJK finds.
    bt_->config.setConvexConvexMultipointIterations();
    bt_->world.setGravity(ToBt(gravity_));
    bt_->world.setForceUpdateAllAabbs(false);  // sleeping and static objects keep their boxes
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setDebugDrawer(&bt_->debugDraw);

    // Components enabled before the world existed join now.
    if (Runtime::HasCurrent()) {
        for (Rigidbody* rb : Runtime::Current().FindObjectsOfType<Rigidbody>()) AddBody(rb);
        for (Collider* c : Runtime::Current().FindObjectsOfType<Collider>()) AddCollider(c);
    }
}

// Colliders go first, taken from the end so that nothing has to be moved, and no exits are sent.
// The retired shapes are freed after the bodies, because a body may point at one until it is
// destroyed. A later world that has taken over instance_ stays in place.
PhysicsWorld::~PhysicsWorld() {
    while (!colliders_.empty()) RemoveCollider(colliders_.back(), false);
    while (!bodies_.empty()) RemoveBody(bodies_.back().rb);
    retiredShapes_.clear();
    contacts_->Clear();
    if (instance_ == this) instance_ = nullptr;
}

void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    bt_->world.setGravity(ToBt(g));
    // Bullet passes a new gravity only to bodies that are awake, so each body's own settings are
    // applied again. Dynamic bodies that use gravity are woken, or a sleeping one would stay at
    // rest under the new pull.
    for (const BodyWatch& w : bodies_) {
        Rigidbody* rb = w.rb;
        rb->ApplyMotionSettings();
        if (rb->useGravity_ && !rb->isKinematic_) rb->body_->activate(true);
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (layers_.Collides(a, b) == collide || !LayerMatrix::Valid(a) || !LayerMatrix::Valid(b))
        return;
    layers_.Set(a, b, collide);
    // Every object is re-added with its new masks at the next sync.
    for (Collider* c : colliders_) MarkAttachDirty(c);
}

// ---- lookups --------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    switch (o->getUserIndex()) {
        case kStaticObject:
        case kProxyObject:
            return static_cast<Collider*>(o->getUserPointer());
        case kBodyObject: {
            const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
            if (rb->solids_.size() == 1) return rb->solids_[0];
            if (childIndex >= 0 && size_t(childIndex) < rb->solids_.size())
                return rb->solids_[size_t(childIndex)];
            return nullptr;
        }
        default:
            return nullptr;
    }
}

// Layer 12 gives 1 << 12 = 4096. The & 31 keeps the shift inside the 32 bits, and shifting as
// unsigned keeps layer 31 clear of signed overflow.
int PhysicsWorld::LayerBit(const Collider* c) { return int(1u << (unsigned(c->layer_) & 31u)); }
bool PhysicsWorld::IsTrigger(const Collider* c) { return c->isTrigger_; }

// Walks from the collider's own transform upwards, so the nearest body wins: a collider under a
// body that is itself under another body belongs to the inner one.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = c->tf_; t; t = t->parent()) {
        auto it = bodyByTransform_.find(t);
        if (it != bodyByTransform_.end()) return it->second;
    }
    return nullptr;
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    // A collider that is already in a world is left alone, so adding it twice is harmless.
    if (c->world_) return;
    c->world_ = this;
    c->tf_ = c->transform();
    c->role_ = Collider::Role::None;
    c->layer_ = c->gameObject()->layer();
    c->registryIndex_ = int(colliders_.size());
    colliders_.push_back(c);
    if (auto* m = dynamic_cast<MeshCollider*>(c)) meshColliders_.push_back(m);
    // No shape is built yet. Until the next Sync the collider has the role None and no Bullet
    // object.
    c->shapeDirty_ = true;
    MarkAttachDirty(c);
}

// Takes the collider out of everything that points to it: contacts, its Bullet object or body, the
// dirty and moved lists and the registry. Contacts have to end before Detach, which clears body_.
void PhysicsWorld::RemoveCollider(Collider* c, bool sendExits) {
    if (c->world_ != this) return;
    contacts_->End(c, sendExits);  // while it still knows its body
    Detach(c);
    // The shape is retired and not freed, because a body may go on using it until RebuildBody
    // gives the body a new one.
    RetireShape(std::move(c->shape_));
    if (c->attachDirty_) {
        std::erase(dirtyColliders_, c);
        c->attachDirty_ = false;
    }
    std::erase(movedStatics_, c);
    // The last collider fills the gap, so removal needs no shifting: with three colliders,
    // removing index 0 moves number 2 there. If c is itself the last, it is written onto its own
    // place, and its index becomes -1 further down.
    size_t i = size_t(c->registryIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = int(i);
    colliders_.pop_back();
    if (auto* m = dynamic_cast<MeshCollider*>(c)) std::erase(meshColliders_, m);
    c->world_ = nullptr;
    c->tf_ = nullptr;
    c->registryIndex_ = -1;
    c->poseDirty_ = false;
    if (sendExits) contacts_->SendEnded();  // last: the listeners may change anything
}

// With shapeDirty_ set the shape is made anew even at an unchanged scale; a mere attach mark would
// keep the old one.
void PhysicsWorld::ColliderChanged(Collider* c) {
    c->shapeDirty_ = true;
    MarkAttachDirty(c);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->world_) return;
    rb->world_ = this;
    rb->tf_ = rb->transform();
    btRigidBody::btRigidBodyConstructionInfo info(rb->bodyMass(), nullptr, &bt_->placeholder,
                                                  btVector3(1, 1, 1));
    rb->body_ = std::make_unique<btRigidBody>(info);
    btRigidBody* body = rb->body_.get();
    body->setUserPointer(rb);
    body->setUserIndex(kBodyObject);
    body->setFriction(kFriction);
    body->setLinearVelocity(ToBt(rb->FilterLinear(rb->velocity_)));
    body->setAngularVelocity(ToBt(rb->FilterAngular(rb->angularVelocity_)));
    rb->scale_ = rb->tf_->lossyScale();
    rb->depth_ = DepthOf(rb->tf_);
    if (rb->depth_ > 0) bodiesUnsorted_ = true;
    if (freeMoverSlots_.empty()) {
        rb->moverSlot_ = int(awake_.size());
        awake_.push_back(1);
    } else {
        rb->moverSlot_ = freeMoverSlots_.back();
        freeMoverSlots_.pop_back();
        awake_[size_t(rb->moverSlot_)] = 1;
    }
    rb->registryIndex_ = int(bodies_.size());
    bodies_.push_back({rb, rb->tf_, rb->gameObject(), body, rb->tf_->version(),
                       rb->gameObject()->layer(), false, rb->isKinematic_, false, false,
                       rb->moverSlot_});
    bodyByTransform_[rb->tf_] = rb;
    MarkBodyDirty(rb);
    InterpolationChanged(rb);
    // Colliders below it that moved with an ancestor (or stood static) now move with it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->world_ == this) MarkAttachDirty(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (rb->world_ != this) return;
    btRigidBody* body = rb->body_.get();
    rb->velocity_ = FromBt(body->getLinearVelocity());  // kept for a later enable
    rb->angularVelocity_ = FromBt(body->getAngularVelocity());
    if (rb->inWorld_) {
        WakeAround(body);
        bt_->world.removeRigidBody(body);
        rb->inWorld_ = false;
    }
    // Its colliders move with the next body up, or stand static, after the next sync.
    for (Collider* c : rb->solids_) contacts_->Refresh(c);
    for (Collider* c : rb->proxies_) contacts_->Refresh(c);
    for (Collider* c : rb->proxies_) {
        if (c->object_ && c->object_->getBroadphaseHandle())
            bt_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->role_ = Collider::Role::None;
        c->body_ = nullptr;
        MarkAttachDirty(c);
    }
    for (Collider* c : rb->solids_) {
        c->role_ = Collider::Role::None;
        c->body_ = nullptr;
        c->childIndex_ = -1;
        MarkAttachDirty(c);
    }
    rb->proxies_.clear();
    rb->solids_.clear();
    rb->body_.reset();
    rb->compound_.reset();
    if (rb->dirty_) {
        std::erase(dirtyBodies_, rb);
        rb->dirty_ = false;
    }
    std::erase(movedBodies_, rb);
    bodies_.erase(bodies_.begin() + rb->registryIndex_);
    ReindexBodies();
    rb->registryIndex_ = -1;
    awake_[size_t(rb->moverSlot_)] = 1;
    freeMoverSlots_.push_back(rb->moverSlot_);
    rb->moverSlot_ = -1;
    bodyByTransform_.erase(rb->tf_);
    if (std::erase(interpolated_, rb)) rb->tf_->setDrawnPose(nullptr);
    rb->world_ = nullptr;
    rb->tf_ = nullptr;
    rb->poseDirty_ = rb->hasMoveTarget_ = false;
}

// Mass, flags and activation are set in RebuildBody, so switching between kinematic and dynamic
// takes effect at the next Sync.
void PhysicsWorld::BodyKindChanged(Rigidbody* rb) { MarkBodyDirty(rb); }

void PhysicsWorld::InterpolationChanged(Rigidbody* rb) {
    const bool on = rb->interpolation_ == RigidbodyInterpolation::Interpolate;
    const bool listed =
        std::find(interpolated_.begin(), interpolated_.end(), rb) != interpolated_.end();
    if (on == listed) return;
    if (!on) {
        std::erase(interpolated_, rb);
        rb->tf_->setDrawnPose(nullptr);
        return;
    }
    // Until its first step it is drawn where it is.
    Transform::DrawnPose& d = rb->drawn_;
    d.fromPosition = d.toPosition = rb->tf_->position();
    d.fromRotation = d.toRotation = rb->tf_->rotation();
    d.version = rb->tf_->version();
    interpolated_.push_back(rb);
    rb->tf_->setDrawnPose(&d);
}

void PhysicsWorld::BeginDrawnPoses() {
    // After the sync: a teleport by code is already in, so it is drawn from, not slid to.
    for (Rigidbody* rb : interpolated_) {
        rb->drawn_.fromPosition = rb->tf_->position();
        rb->drawn_.fromRotation = rb->tf_->rotation();
    }
}

// Runs after WriteBack, so the end pose is the one just stepped to and the version includes the
// write that WriteBack made.
void PhysicsWorld::EndDrawnPoses() {
    for (Rigidbody* rb : interpolated_) {
        rb->drawn_.toPosition = rb->tf_->position();
        rb->drawn_.toRotation = rb->tf_->rotation();
        rb->drawn_.version = rb->tf_->version();
    }
}

// The flag keeps a collider from being queued twice. ResolveAttachments clears it before working
// on the collider, so a mark made after that queues it again.
void PhysicsWorld::MarkAttachDirty(Collider* c) {
    if (c->attachDirty_) return;
    c->attachDirty_ = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* rb) {
    if (rb->dirty_) return;
    rb->dirty_ = true;
    dirtyBodies_.push_back(rb);
}

// Keeps the shape alive until the end of Sync, when the bodies and objects that used it have been
// given others. A null shape is ignored.
void PhysicsWorld::RetireShape(std::unique_ptr<ColliderShape> s) {
    if (s) retiredShapes_.push_back(std::move(s));
}

// ---- structure ------------------------------------------------------------------------

void PhysicsWorld::Detach(Collider* c) {
    if (c->role_ != Collider::Role::None) contacts_->Refresh(c);
    switch (c->role_) {
        case Collider::Role::Static:
            WakeAround(c->object_.get());
            bt_->world.removeCollisionObject(c->object_.get());
            c->object_.reset();
            std::erase_if(statics_, [c](const StaticWatch& w) { return w.collider == c; });
            break;
        case Collider::Role::Proxy:
            if (c->object_->getBroadphaseHandle())
                bt_->world.removeCollisionObject(c->object_.get());
            c->object_.reset();
            std::erase(c->body_->proxies_, c);
            break;
        case Collider::Role::Child:
            std::erase(c->body_->solids_, c);
            MarkBodyDirty(c->body_);
            break;
        case Collider::Role::None:
            break;
    }
    c->role_ = Collider::Role::None;
    c->body_ = nullptr;
    c->childIndex_ = -1;
}

void PhysicsWorld::AttachStatic(Collider* c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape_->shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->forceActivationState(ISLAND_SLEEPING);  // never moves by itself
    obj->setUserPointer(c);
    obj->setUserIndex(kStaticObject);
    obj->setUserIndex2(c->isTrigger_ ? kTriggerFlag : 0);
    obj->setFriction(kFriction);
    Pose pose = ShapePoseOf(c->tf_, c->shapeCenter());
    // Placed before it is added, so that the box Bullet computes on insertion is the right one. It
    // is not refreshed later unless PushPoses does so.
    obj->setWorldTransform(ToBt(pose.position, pose.rotation));
    bt_->world.addCollisionObject(obj.get(), GroupOf(c->layer_), MaskOf(c->layer_));
    c->object_ = std::move(obj);
    c->role_ = Collider::Role::Static;
    c->body_ = nullptr;
    statics_.push_back({c->tf_, c->gameObject(), c->tf_->version(), c->layer_, c});
    // Only now does the object have a box to search with; bodies sleeping where it appeared wake
    // and can react to it.
    WakeAround(c->object_.get());
}

void PhysicsWorld::ResolveAttachments() {
    while (!dirtyColliders_.empty()) {
        std::vector<Collider*> batch;
        batch.swap(dirtyColliders_);
        for (Collider* c : batch) {
            if (!c->attachDirty_) continue;
            c->attachDirty_ = false;
            Rigidbody* rb = FindBody(c);
            Detach(c);
            c->layer_ = c->gameObject()->layer();
            Vector3 scale = c->tf_->lossyScale();
            if (c->shapeDirty_ || !c->shape_ || scale != c->scale_) {
                RetireShape(std::move(c->shape_));
                c->shape_ = c->CreateShape(scale);
                c->scale_ = scale;
                c->shapeDirty_ = false;
            }
            if (!c->shape_) continue;  // nothing to collide with (an empty mesh)
            if (!rb) {
                AttachStatic(c);
                continue;
            }
            c->body_ = rb;
            if (c->isTrigger_ || c->concave()) {
                // Triggers and concave meshes follow the body as objects of their own, so a
                // body can mix solid and trigger colliders.
                if (!c->isTrigger_ && !rb->isKinematic_)
                    Log::Warning(
                        "MeshCollider on '" + c->gameObject()->name() +
                        "': a non-convex mesh cannot push with a non-kinematic rigidbody; it only "
                        "follows the body (set convex)");
                auto obj = std::make_unique<btCollisionObject>();
                obj->setCollisionShape(c->shape_->shape.get());
                int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
                if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                obj->setCollisionFlags(flags);
                obj->forceActivationState(DISABLE_DEACTIVATION);
                obj->setUserPointer(c);
                obj->setUserIndex(kProxyObject);
                obj->setUserIndex2(kMovingFlag | (c->isTrigger_ ? kTriggerFlag : 0));
                obj->setFriction(kFriction);
                c->object_ = std::move(obj);
                c->role_ = Collider::Role::Proxy;
                rb->proxies_.push_back(c);
            } else {
                c->role_ = Collider::Role::Child;
                rb->solids_.push_back(c);
            }
            MarkBodyDirty(rb);
        }
    }
}

// A body's Bullet side made again from its colliders, in steps: out of the world; shapes of
// the parts' current sizes; one shape around the centre of mass; mass or kinematic; back in.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    const bool wasKinematic = body->isKinematicObject();
    const bool wasInWorld = rb->inWorld_;
    TakeOutOfWorld(rb);
    rb->scale_ = rb->tf_->lossyScale();
    rb->depth_ = DepthOf(rb->tf_);
    ResizeShapes(rb->solids_);
    ResizeShapes(rb->proxies_);
    int group = 0, mask = 0;
    btCollisionShape* shape = BuildBodyShape(rb, group, mask);
    SetBodyKind(rb, *shape, wasInWorld && wasKinematic != rb->isKinematic_);
    PutIntoWorld(rb, group, mask);
}

void PhysicsWorld::TakeOutOfWorld(Rigidbody* rb) {
    btDiscreteDynamicsWorld& world = bt_->world;
    if (rb->inWorld_) {
        world.removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        WatchOf(rb).inWorld = false;
    }
    for (Collider* p : rb->proxies_)
        if (p->object_->getBroadphaseHandle()) world.removeCollisionObject(p->object_.get());
}

// Parts whose world scale changed get shapes of the new size; a part that can have no shape
// (a degenerate mesh, say) leaves the body.
void PhysicsWorld::ResizeShapes(std::vector<Collider*>& list) {
    for (Collider* c : list) {
        Vector3 s = c->tf_->lossyScale();
        if (s == c->scale_ && c->shape_) continue;
        RetireShape(std::move(c->shape_));
        c->shape_ = c->CreateShape(s);
        c->scale_ = s;
        if (c->shape_ && c->object_) c->object_->setCollisionShape(c->shape_->shape.get());
    }
    for (Collider* c : list)
        if (!c->shape_) {
            c->role_ = Collider::Role::None;
            c->body_ = nullptr;
            c->object_.reset();
        }
    std::erase_if(list, [](Collider* c) { return !c->shape_; });
}

// A part's pose relative to its body's transform (at pos, turned by the inverse inv).
void PhysicsWorld::PlaceInBody(Collider* c, const Transform* body, Vector3 pos, Quaternion inv) {
    c->relPos_ = inv * (c->tf_->TransformPoint(c->shapeCenter()) - pos);
    c->relRot_ = (inv * c->tf_->rotation()).normalized();
    c->versionOffset_ = c->tf_->version() - body->version();
    c->layer_ = c->gameObject()->layer();
}

// The body's one shape: a placeholder without solid parts, the part's own shape for one
// centred part, else a compound around the centre of mass (the parts' boxes weighted by
// volume). Sets the parts' poses, rb->com_, and the filter group and mask of their layers.
btCollisionShape* PhysicsWorld::BuildBodyShape(Rigidbody* rb, int& group, int& mask) {
    const Transform* tf = rb->tf_;
    const Vector3 pos = tf->position();
    const Quaternion inv = Quaternion::Inverse(tf->rotation());
    Vector3 comSum;
    float volume = 0;
    for (size_t i = 0; i < rb->solids_.size(); ++i) {
        Collider* c = rb->solids_[i];
        PlaceInBody(c, tf, pos, inv);
        c->childIndex_ = int(i);
        btVector3 mn, mx;
        c->shape_->shape->getAabb(ToBt(c->relPos_, c->relRot_), mn, mx);
        Vector3 e = FromBt(mx - mn);
        float v = std::max(e.x * e.y * e.z, 1e-9f);
        comSum += FromBt((mn + mx) * 0.5f) * v;
        volume += v;
        group |= GroupOf(c->layer_);
        mask |= MaskOf(c->layer_);
    }
    Vector3 com = volume > 0 ? comSum / volume : Vector3::zero();

    // The old compound outlives the body's switch to the new shape.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(rb->compound_);
    btCollisionShape* shape = nullptr;
    if (rb->solids_.empty()) {
        shape = &bt_->placeholder;
        com = Vector3::zero();
    } else if (rb->solids_.size() == 1 && NearZero(rb->solids_[0]->relPos_) &&
               NearIdentity(rb->solids_[0]->relRot_) && NearZero(com)) {
        shape = rb->solids_[0]->shape_->shape.get();  // the common case: one centred collider
        com = Vector3::zero();
    } else {
        rb->compound_ =
            std::make_unique<btCompoundShape>(rb->solids_.size() > 8, int(rb->solids_.size()));
        for (Collider* c : rb->solids_)
            rb->compound_->addChildShape(ToBt(c->relPos_ - com, c->relRot_),
                                         c->shape_->shape.get());
        shape = rb->compound_.get();
    }
    rb->com_ = com;
    rb->body_->setCollisionShape(shape);
    return shape;
}

// Kinematic or dynamic; a switch between them (stopMotion) keeps the place but not the motion.
void PhysicsWorld::SetBodyKind(Rigidbody* rb, btCollisionShape& shape, bool stopMotion) {
    btRigidBody* body = rb->body_.get();
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->isKinematic_) {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCollisionFlags(flags |
                                btCollisionObject::CF_KINEMATIC_OBJECT);  // not static: it moves
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        shape.calculateLocalInertia(rb->bodyMass(), inertia);
        body->setMassProps(rb->bodyMass(), inertia);
        body->setCollisionFlags(flags);
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    if (stopMotion) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    rb->ApplyMotionSettings();
}

// Back into the world at the transform's pose, the trigger proxies beside it, and what the
// change detection compares against from now on.
void PhysicsWorld::PutIntoWorld(Rigidbody* rb, int group, int mask) {
    btDiscreteDynamicsWorld& world = bt_->world;
    btRigidBody* body = rb->body_.get();
    Transform* tf = rb->tf_;
    const Vector3 pos = tf->position();
    const Quaternion rot = tf->rotation();
    const Quaternion inv = Quaternion::Inverse(rot);
    btTransform t = ToBt(pos + rot * rb->com_, rot);
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    body->setUserIndex2(kMovingFlag | (rb->isKinematic_ ? 0 : kDynamicFlag));
    world.addRigidBody(body, group, mask);
    rb->inWorld_ = true;
    MarkAwake(body);

    for (Collider* p : rb->proxies_) {
        PlaceInBody(p, tf, pos, inv);
        p->object_->setUserIndex2(kMovingFlag | (p->isTrigger_ ? kTriggerFlag : 0));
        p->object_->setWorldTransform(ToBt(pos + rot * p->relPos_, rot * p->relRot_));
        world.addCollisionObject(p->object_.get(), GroupOf(p->layer_), MaskOf(p->layer_));
    }
    BodyWatch& w = WatchOf(rb);
    w.version = tf->version();
    w.layer = rb->gameObject()->layer();
    w.inWorld = true;
    w.kinematic = rb->isKinematic_;
    w.ownCollidersOnly = true;
    for (const Collider* c : rb->solids_) w.ownCollidersOnly = w.ownCollidersOnly && c->tf_ == tf;
    for (const Collider* c : rb->proxies_) w.ownCollidersOnly = w.ownCollidersOnly && c->tf_ == tf;
    rb->poseDirty_ = false;
    if (rb->depth_ > 0) bodiesUnsorted_ = true;
    WakeAround(body);
}

// A body that only changed size, with one solid shape of its own used as the body's shape (no
// compound, nothing offset) and parts that all scale in place: its shapes take the new scale
// where they are and its mass properties follow, and the caller moves it as any moved body.
// Taking it out of the world and building it again would drop its contacts and wake
// everything around it, every frame of a shrink.
bool PhysicsWorld::RescaleInPlace(Rigidbody* rb) {
    const BodyWatch& w = WatchOf(rb);
    if (!rb->inWorld_ || rb->compound_ || !w.ownCollidersOnly || rb->solids_.size() != 1)
        return false;
    const Vector3 s = rb->tf_->lossyScale();
    auto ready = [](const Collider* c) { return c->shape_ && !c->attachDirty_ && !c->shapeDirty_; };
    for (const Collider* c : rb->solids_)
        if (!ready(c) || !NearZero(c->relPos_) || !NearIdentity(c->relRot_)) return false;
    for (const Collider* c : rb->proxies_)
        if (!ready(c)) return false;
    // All or nothing: check every part can, then scale them.
    for (std::vector<Collider*>* list : {&rb->solids_, &rb->proxies_})
        for (Collider* c : *list)
            if (c->scale_ != s && !c->RescaleShape(*c->shape_, s)) {
                for (std::vector<Collider*>* undo : {&rb->solids_, &rb->proxies_})
                    for (Collider* u : *undo)
                        if (u->scale_ != s) u->RescaleShape(*u->shape_, u->scale_);
                return false;
            }
    for (std::vector<Collider*>* list : {&rb->solids_, &rb->proxies_})
        for (Collider* c : *list) c->scale_ = s;
    rb->scale_ = s;
    btRigidBody* body = rb->body_.get();
    if (!rb->isKinematic_) {
        btVector3 inertia(0, 0, 0);
        body->getCollisionShape()->calculateLocalInertia(rb->bodyMass(), inertia);
        body->setMassProps(rb->bodyMass(), inertia);
        body->updateInertiaTensor();
    }
    rescaled_.push_back(body);
    for (Collider* p : rb->proxies_) rescaled_.push_back(p->object_.get());
    return true;
}

// Contact points are kept in the shapes' own frames: after a resize they would hold the body
// where its old surface was. The next step finds the points of the new size.
void PhysicsWorld::ForgetContactPointsOfRescaled() {
    if (rescaled_.empty()) return;
    std::sort(rescaled_.begin(), rescaled_.end());
    auto listed = [&](const btBroadphaseProxy* p) {
        return std::binary_search(rescaled_.begin(), rescaled_.end(),
                                  static_cast<const btCollisionObject*>(p->m_clientObject));
    };
    btBroadphasePairArray& pairs = bt_->world.getPairCache()->getOverlappingPairArray();
    btManifoldArray manifolds;
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (!pair.m_algorithm || !(listed(pair.m_pProxy0) || listed(pair.m_pProxy1))) continue;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
    }
    rescaled_.clear();
}

void PhysicsWorld::PlaceProxies(Rigidbody* rb, Vector3 pos, Quaternion rot) {
    for (Collider* p : rb->proxies_)
        p->object_->setWorldTransform(ToBt(pos + rot * p->relPos_, rot * p->relRot_));
}

void PhysicsWorld::SortBodies() {
    for (const BodyWatch& w : bodies_) w.rb->depth_ = DepthOf(w.tf);
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const BodyWatch& a, const BodyWatch& b) {
        return a.rb->depth_ < b.rb->depth_;
    });
    ReindexBodies();
    bodiesUnsorted_ = false;
}

void PhysicsWorld::ReindexBodies() {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i].rb->registryIndex_ = int(i);
}

// ---- keeping Bullet in step with the scene --------------------------------------------

void PhysicsWorld::DetectChanges() {
    movedStatics_.clear();
    movedBodies_.clear();
    for (MeshCollider* m : meshColliders_)
        if (m->SourceChanged()) ColliderChanged(m);  // a new or edited mesh
    for (StaticWatch& w : statics_) {
        std::uint64_t v = w.tf->version();
        if (v != w.version) {
            w.version = v;
            // Re-parented under a body, or re-sized: rebuilt; otherwise just moved.
            if (FindBody(w.collider) || w.tf->lossyScale() != w.collider->scale_)
                MarkAttachDirty(w.collider);
            else
                movedStatics_.push_back(w.collider);
        }
        if (w.go->layer() != w.layer) MarkAttachDirty(w.collider);
    }
    for (BodyWatch& w : bodies_) {
        Rigidbody* b = w.rb;
        std::uint64_t v = w.tf->version();
        if (v != w.version && !b->dirty_) {
            if (w.tf->lossyScale() != b->scale_ && !RescaleInPlace(b)) {
                MarkBodyDirty(b);
            } else {
                b->poseDirty_ = true;
                movedBodies_.push_back(b);
                if (DepthOf(w.tf) != b->depth_) bodiesUnsorted_ = true;
            }
        } else if (b->hasMoveTarget_) {
            movedBodies_.push_back(b);
        }
        if (w.ownCollidersOnly) {
            // Parts on the body's own object share its transform and layer.
            if (w.go->layer() != w.layer) {
                for (Collider* c : b->solids_) MarkAttachDirty(c);
                for (Collider* c : b->proxies_) MarkAttachDirty(c);
            }
        } else {
            // A part moved relative to its body (or re-parented) when its version no longer
            // differs from the body's by the same amount.
            auto check = [&](Collider* c) {
                if (c->tf_->version() - v != c->versionOffset_ ||
                    c->gameObject()->layer() != c->layer_)
                    MarkAttachDirty(c);
            };
            for (Collider* c : b->solids_) check(c);
            for (Collider* c : b->proxies_) check(c);
        }
        // Whether it was awake before the step: bodies that neither moved nor slept keep
        // their contacts without Bullet looking at them. Bodies woken later in the sync are
        // marked where they are woken.
        bool active = w.inWorld && w.body->isActive();
        w.body->setUserIndex3(active);
        awake_[size_t(w.moverSlot)] = active;
        b->preStepVelocity_ =
            active && !w.kinematic ? FromBt(w.body->getLinearVelocity()) : Vector3::zero();
    }
}

void PhysicsWorld::PushPoses() {
    btDiscreteDynamicsWorld& world = bt_->world;
    for (Collider* s : movedStatics_) {
        // ResolveAttachments ran after the list was made and may have left the collider without a
        // shape or attached it to a body.
        if (s->role_ != Collider::Role::Static) continue;
        btCollisionObject* obj = s->object_.get();
        WakeAround(obj);  // around the old place
        Pose pose = ShapePoseOf(s->tf_, s->shapeCenter());
        obj->setWorldTransform(ToBt(pose.position, pose.rotation));
        // Needed because Bullet refreshes boxes only for active objects here and a static one
        // sleeps. It also gives the next WakeAround the new place to search.
        world.updateSingleAabb(obj);
        WakeAround(obj);
    }
    for (Rigidbody* b : movedBodies_) {
        if (!b->inWorld_) continue;
        btRigidBody* body = b->body_.get();
        if (b->poseDirty_) {
            // Moved by code: a teleport that keeps the velocity.
            b->poseDirty_ = false;
            Vector3 pos = b->tf_->position();
            Quaternion rot = b->tf_->rotation();
            btTransform t = ToBt(pos + rot * b->com_, rot);
            body->setWorldTransform(t);
            body->setInterpolationWorldTransform(t);
            MarkAwake(body);
            PlaceProxies(b, pos, rot);
            // Marks the teleport as taken in, or the next Sync would apply it again.
            WatchOf(b).version = b->tf_->version();
        }
        // Comes after the teleport, so when both are pending the body ends at the move target.
        if (b->hasMoveTarget_) {
            b->hasMoveTarget_ = false;
            Vector3 pos = b->movePosition_;
            Quaternion rot = b->moveRotation_.normalized();
            btTransform t = ToBt(pos + rot * b->com_, rot);
            body->setWorldTransform(t);  // kinematic: Bullet derives the velocity from the move
            if (!b->isKinematic_) {
                // A dynamic body jumps to the target: with both transforms equal, the move adds no
                // velocity.
                body->setInterpolationWorldTransform(t);
                MarkAwake(body);
            }
            // The transform has not moved yet. This flag makes WriteBack copy the pose even for a
            // kinematic body, which it otherwise skips.
            WatchOf(b).movedByTarget = true;
            PlaceProxies(b, pos, rot);
        }
        world.updateSingleAabb(body);
        for (Collider* p : b->proxies_) world.updateSingleAabb(p->object_.get());
    }
    movedStatics_.clear();
    movedBodies_.clear();
}

void PhysicsWorld::Sync() {
    if (syncing_) return;
    syncing_ = true;
    DetectChanges();
    ResolveAttachments();
    while (!dirtyBodies_.empty()) {
        std::vector<Rigidbody*> batch;
        batch.swap(dirtyBodies_);
        for (Rigidbody* rb : batch)
            if (rb->dirty_) {
                rb->dirty_ = false;
                RebuildBody(rb);
            }
    }
    PushPoses();
    ForgetContactPointsOfRescaled();
    retiredShapes_.clear();  // nothing refers to them any more
    syncing_ = false;
}

void PhysicsWorld::WriteBack() {
    // Parents must be written before children: moving a parent's transform carries its children
    // along, and the child's own write then puts it at its simulated pose.
    if (bodiesUnsorted_) SortBodies();
    for (BodyWatch& w : bodies_) {
        if (!w.inWorld) continue;
        btRigidBody* body = w.body;
        // The index was set before the step, so a body that fell asleep during it still gets its
        // last pose written.
        bool awake = body->getUserIndex3() || body->isActive();  // before or after the step
        bool moved = w.movedByTarget || (!w.kinematic && awake);
        if (!moved) continue;
        w.movedByTarget = false;
        Rigidbody* b = w.rb;
        const btTransform& t = body->getWorldTransform();
        Quaternion rot = FromBt(t.getRotation());
        // Takes the centre of mass out again: origin (5, 3, 0) with no rotation and com (0, 1, 0)
        // gives back (5, 2, 0).
        Vector3 pos = FromBt(t.getOrigin()) - rot * b->com_;
        b->tf_->SetPositionAndRotation(pos, rot);
        // Read after the write, so that the body's own motion is not seen as a teleport by the
        // next Sync.
        w.version = w.tf->version();
        PlaceProxies(b, pos, rot);
    }
    // Bullet computed the boxes before it moved the bodies, so queries have to refresh them.
    aabbsStale_ = true;
}

// Done on demand and once per step, so steps without queries do not pay for it and further queries
// reuse the result.
void PhysicsWorld::RefreshAabbs() {
    if (!aabbsStale_) return;
    bt_->world.updateAabbs();  // the awake objects only
    aabbsStale_ = false;
}

// Wakes the object in Bullet and sets both awake marks, the user index that WriteBack reads and
// the slot in awake_. DetectChanges set them before this point in the sync, so activate alone
// would leave them out of date.
void PhysicsWorld::MarkAwake(btCollisionObject* o) {
    o->activate(true);
    o->setUserIndex3(1);
    if (o->getUserIndex() == kBodyObject) {
        int slot = static_cast<Rigidbody*>(o->getUserPointer())->moverSlot_;
        if (slot >= 0) awake_[size_t(slot)] = 1;
    }
}

void PhysicsWorld::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
    WakeQuery q(*this);
    bt_->broadphase.aabbTest(aabbMin, aabbMax, q);
}

void PhysicsWorld::WakeAround(const btCollisionObject* o) {
    if (const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr)
        WakeAround(p->m_aabbMin, p->m_aabbMax);
}

// ---- the step -------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // Code's changes go in before the simulation. Results are copied out before contacts are
    // gathered and delivered, so listeners find the transforms already at the poses of this step.
    Sync();
    BeginDrawnPoses();
    bt_->dispatcher.ClearProcessed();
    // Zero substeps makes Bullet advance once by exactly dt, without saving up time or
    // interpolating; the caller has to supply a fixed dt.
    bt_->world.stepSimulation(dt, 0);
    WriteBack();
    EndDrawnPoses();
    contacts_->Gather();
    contacts_->Deliver();
}

// ---- queries --------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    float len = direction.magnitude();
    if (len < 1e-6f || !(maxDistance > 0)) return false;
    Sync();
    RefreshAabbs();
    Vector3 d = direction / len;
    float reach = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
    RayQuery q(from, to, layerMask, HitsTriggers(triggers, queriesHitTriggers));
    bt_->world.rayTest(from, to, q);
    if (!q.hasHit() || !q.hit) return false;
    hit.point = FromBt(q.m_hitPointWorld);
    hit.normal = FromBt(q.m_hitNormalWorld).normalized();
    hit.distance = q.m_closestHitFraction * reach;
    hit.collider = q.hit;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (radius < 0) return out;
    Sync();
    RefreshAabbs();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quaternion::identity()));
    OverlapQuery q(&probe, layerMask, HitsTriggers(triggers, queriesHitTriggers), out);
    bt_->world.contactTest(&probe, q);
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->instanceId() < b->instanceId();
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ---- debug view -----------------------------------------------------------------------

void PhysicsWorld::CollectDebugLines(std::vector<PhysicsDebugLine>& out) {
    Sync();
    bt_->debugDraw.target = &out;
    const btCollisionObjectArray& objects = bt_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        btVector3 color(0, 1, 0);  // static
        if (o->getUserIndex2() & kTriggerFlag) {
            color = btVector3(1, 0.9f, 0);
        } else if (o->getUserIndex() == kBodyObject) {
            if (o->getCollisionShape() == &bt_->placeholder) continue;  // no solid colliders
            if (o->isKinematicObject())
                color = btVector3(0.2f, 0.4f, 1);
            else
                color = o->isActive() ? btVector3(1, 1, 1) : btVector3(0.5f, 0.5f, 0.5f);
        } else if (o->getUserIndex() == kProxyObject) {
            color = btVector3(0.2f, 0.4f, 1);
        }
        bt_->world.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), color);
    }
    bt_->debugDraw.target = nullptr;
}

}  // namespace engine
