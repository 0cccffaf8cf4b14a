// Turns Bullet's contact manifolds into the engine's contact messages: after each step it
// compares the touching collider pairs with the previous step's, makes the trigger enter,
// stay and exit and the collision enter events in a stable order (by the pair's instance
// ids) and delivers them from that list, skipping colliders that died meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

class btCollisionObject;
class btPersistentManifold;

namespace engine {

class Collider;
class Component;
class ContactDispatcher;

class ContactTracker {
public:
    // awake: per body slot, whether that body was awake when the step looked for contacts.
    ContactTracker(ContactDispatcher& dispatcher, const std::vector<std::uint8_t>& awake)
        : dispatcher_(dispatcher), awake_(awake) {}

    // Who can move a collider's side of a contact: a body slot, or one of these.
    static constexpr int kNeverMoves = -1;   // static geometry
    static constexpr int kAlwaysMoves = -2;  // triggers and meshes following a body (never asleep)

    // The collider's contacts end here, without exit messages (its kind changed).
    void Forget(const Collider* c);
    // The collider leaves the world (disabled or destroyed) and is still attached: its
    // contacts end now and, with queueExits, each trigger contact whose enter was heard is
    // queued for an exit to both sides.
    void End(Collider* c, bool queueExits);
    // Delivers the exits End queued, once the collider is out of the world. Each side hears
    // it while it exists; a side that is being destroyed is not called.
    void SendEnded();
    // The collider's Bullet object changed: its contacts are checked afresh next step.
    void Refresh(const Collider* c);
    void Clear();
    // After a step: what touches now against what touched before.
    void Gather();
    // The messages of the last Gather; listeners may destroy or disable anything.
    void Deliver();

    int pairCount() const { return int(pairs_.size()); }

private:
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Pair {
        std::uint64_t idA, idB;  // idA < idB
        Ref<Collider> a, b;
        int moverA, moverB;  // see kNeverMoves; read without touching the colliders
        bool trigger;
    };
    struct Touch {  // one manifold of a pair this step
        std::uint64_t idA, idB;
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
        bool aIsBody0;
        bool trigger;
        bool close;  // near enough to count as a new collision
    };
    struct Point {
        Vector3 point, normalToA;
        float separation, impulse;
    };
    struct Event {
        Event(Kind k, const Ref<Collider>& x, const Ref<Collider>& y) : kind(k), a(x), b(y) {}
        Kind kind;
        Ref<Collider> a, b;
        int pointBegin = 0, pointEnd = 0;
        Vector3 velocityA, velocityB;
    };

    static Vector3 VelocityOf(const Collider* c);
    static int MoverOf(const Collider* c);
    void AddCollisionEnter(const Pair& p, size_t touchBegin, size_t touchEnd);
    void DeliverTrigger(const Ref<Collider>& self, const Ref<Collider>& other,
                        void (Component::*fn)(Collider&));
    void DeliverCollision(const Event& e, bool sideA);
    void CollectTargets(Collider* c);

    ContactDispatcher& dispatcher_;
    const std::vector<std::uint8_t>& awake_;
    std::vector<Pair> pairs_, next_;
    std::vector<Touch> touches_;
    std::vector<Event> events_;
    std::vector<Point> points_;
    std::vector<std::uint64_t> forgotten_;
    std::vector<std::uint64_t> refreshed_;
    std::vector<Ref<Component>> targets_;
    struct Ended {
        Ref<Collider> leaving, other;
        std::vector<Ref<Component>> leavingTargets;  // taken while it still had its body
        std::vector<Ref<Component>> otherTargets;    // used when heardOnly
        bool heardOnly = false;  // its enter was cut short: only those who heard it hear the exit
    };
    // The trigger enter being delivered, and who has heard it so far on each side.
    struct Entering {
        std::uint64_t idA = 0, idB = 0;
        std::vector<Ref<Component>> heardA, heardB;
    };
    std::vector<Ended> ended_;
    Entering entering_;
    size_t delivering_ = SIZE_MAX;  // the event Deliver is at, while it runs
    bool sendingEnded_ = false;
    Collision collision_;
};

}  // namespace engine
