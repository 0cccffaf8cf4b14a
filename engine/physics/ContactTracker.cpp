#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A new solid contact counts once the surfaces are this close; it then lasts as long as
// Bullet keeps contact points (up to its breaking distance), so resting bodies do not
// flicker in and out of contact.
constexpr float kNewContactDistance = 0.01f;

bool SameKey(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
    return a0 == a1 && b0 == b1;
}
bool KeyLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

}  // namespace

Vector3 ContactTracker::VelocityOf(const Collider* c) {
    const Rigidbody* rb = c->body_;
    if (!rb || !rb->body_) return Vector3::zero();
    if (rb->isKinematic()) return FromBt(rb->body_->getLinearVelocity());
    return rb->preStepVelocity_;  // zero when it was asleep
}

int ContactTracker::MoverOf(const Collider* c) {
    switch (c->role_) {
        case Collider::Role::Child:
            return c->body_->moverSlot_;
        case Collider::Role::Static:
            return kNeverMoves;
        default:
            return kAlwaysMoves;
    }
}

void ContactTracker::Forget(const Collider* c) { forgotten_.push_back(c->instanceId()); }
void ContactTracker::End(Collider* c, bool queueExits) {
    const std::uint64_t id = c->instanceId();
    bool any = false;
    // A pair whose enter is still to come in this delivery was never heard of: no exit.
    auto enterPending = [&](const Pair& p) {
        if (delivering_ == SIZE_MAX) return false;
        const Collider* a = p.a.get();
        const Collider* b = p.b.get();
        for (size_t i = delivering_ + 1; i < events_.size(); ++i)
            if (events_[i].kind == Kind::TriggerEnter && events_[i].a.get() == a &&
                events_[i].b.get() == b)
                return true;
        return false;
    };
    for (const Pair& p : pairs_) {
        if (p.idA != id && p.idB != id) continue;
        any = true;
        if (!p.trigger || !queueExits || enterPending(p)) continue;
        const bool isA = p.idA == id;
        if (entering_.idA == p.idA && entering_.idB == p.idB) {
            ended_.push_back({Ref<Collider>(c), isA ? p.b : p.a,
                              isA ? entering_.heardA : entering_.heardB,
                              isA ? entering_.heardB : entering_.heardA, true});
            continue;
        }
        CollectTargets(c);
        ended_.push_back({Ref<Collider>(c), isA ? p.b : p.a, targets_, {}, false});
    }
    if (any) std::erase_if(pairs_, [id](const Pair& p) { return p.idA == id || p.idB == id; });
}

void ContactTracker::SendEnded() {
    if (sendingEnded_) return;  // an exit listener left a zone too: the loop below sends it
    sendingEnded_ = true;
    auto call = [](const std::vector<Ref<Component>>& targets, const Ref<Collider>& other) {
        for (const Ref<Component>& t : targets) {
            Collider* o = other.get();
            if (!o) return;
            if (Component* c = t.get(); c && !c->destroyRequested()) c->OnTriggerExit(*o);
        }
    };
    for (size_t i = 0; i < ended_.size(); ++i) {
        Ended e = ended_[i];  // the list may grow meanwhile
        call(e.leavingTargets, e.other);
        if (e.heardOnly) {
            call(e.otherTargets, e.leaving);
        } else if (Collider* o = e.other.get(); o && o->world_) {
            CollectTargets(o);
            std::vector<Ref<Component>> targets;
            targets.swap(targets_);
            call(targets, e.leaving);
        }
    }
    ended_.clear();
    sendingEnded_ = false;
}

void ContactTracker::Refresh(const Collider* c) { refreshed_.push_back(c->instanceId()); }

void ContactTracker::Clear() {
    pairs_.clear();
    next_.clear();
    touches_.clear();
    events_.clear();
    points_.clear();
    forgotten_.clear();
    refreshed_.clear();
    targets_.clear();
    ended_.clear();
}

void ContactTracker::Gather() {
    if (!forgotten_.empty()) {
        std::sort(forgotten_.begin(), forgotten_.end());
        auto gone = [&](std::uint64_t id) {
            return std::binary_search(forgotten_.begin(), forgotten_.end(), id);
        };
        std::erase_if(pairs_, [&](const Pair& p) { return gone(p.idA) || gone(p.idB); });
        forgotten_.clear();
    }
    std::sort(refreshed_.begin(), refreshed_.end());
    auto refreshed = [&](std::uint64_t id) {
        return std::binary_search(refreshed_.begin(), refreshed_.end(), id);
    };
    touches_.clear();
    events_.clear();
    points_.clear();
    next_.clear();

    // Only manifolds Bullet refreshed this step can have changed.
    for (btPersistentManifold* m : dispatcher_.processed()) {
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = PhysicsWorld::ColliderOf(o0, first.m_index0);
        Collider* c1 = PhysicsWorld::ColliderOf(o1, first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        float nearest = first.getDistance();
        for (int j = 1; j < n; ++j)
            nearest = std::min(nearest, m->getContactPoint(j).getDistance());
        bool trigger = c0->isTrigger_ || c1->isTrigger_;
        if (trigger) {
            // Bullet keeps old points while they stay deep, which would hold an overlap long
            // after a body has passed through: trigger manifolds start each step afresh.
            m->clearManifold();
            if (nearest > 0) continue;  // triggers report real overlaps only
        }
        bool aIs0 = c0->instanceId() < c1->instanceId();
        Collider* a = aIs0 ? c0 : c1;
        Collider* b = aIs0 ? c1 : c0;
        touches_.push_back({a->instanceId(), b->instanceId(), a, b, m, aIs0, trigger,
                            nearest <= kNewContactDistance});
    }
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return KeyLess(x.idA, x.idB, y.idA, y.idB);
    });

    // A pair with a side awake was tested this step: not touching now, it has ended. A pair of
    // two sleeping sides was not tested and stands as it was.
    auto looked = [this](int mover) {
        return mover == kAlwaysMoves || (mover >= 0 && awake_[size_t(mover)]);
    };

    // Merge the sorted old pairs with this step's touches; events come out in key order.
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < touches_.size()) {
        bool oldOnly = j == touches_.size() ||
                       (i < pairs_.size() &&
                        KeyLess(pairs_[i].idA, pairs_[i].idB, touches_[j].idA, touches_[j].idB));
        if (oldOnly) {
            const Pair& p = pairs_[i++];
            // Objects that were replaced are not looked at (they may be gone).
            bool replaced = !refreshed_.empty() && (refreshed(p.idA) || refreshed(p.idB));
            if (!replaced && !looked(p.moverA) && !looked(p.moverB)) {
                next_.push_back(p);
                if (p.trigger) events_.emplace_back(Kind::TriggerStay, p.a, p.b);
            } else if (p.trigger) {
                events_.emplace_back(Kind::TriggerExit, p.a, p.b);
            }
            continue;
        }
        size_t k = j + 1;
        while (k < touches_.size() &&
               SameKey(touches_[k].idA, touches_[k].idB, touches_[j].idA, touches_[j].idB))
            ++k;
        const Touch& t = touches_[j];
        bool close = false;
        for (size_t x = j; x < k; ++x) close = close || touches_[x].close;
        Pair p{t.idA, t.idB, t.a, t.b, MoverOf(t.a), MoverOf(t.b), t.trigger};
        bool existing = i < pairs_.size() && SameKey(pairs_[i].idA, pairs_[i].idB, t.idA, t.idB);
        if (existing) {
            ++i;
            next_.push_back(p);
            if (p.trigger) events_.emplace_back(Kind::TriggerStay, p.a, p.b);
        } else if (p.trigger) {
            next_.push_back(p);
            events_.emplace_back(Kind::TriggerEnter, p.a, p.b);
        } else if (close) {
            next_.push_back(p);
            AddCollisionEnter(p, j, k);
        }
        j = k;
    }
    pairs_.swap(next_);
    refreshed_.clear();
}

void ContactTracker::AddCollisionEnter(const Pair& p, size_t touchBegin, size_t touchEnd) {
    Event e{Kind::CollisionEnter, p.a, p.b};
    const Touch& first = touches_[touchBegin];
    e.pointBegin = int(points_.size());
    for (size_t x = touchBegin; x < touchEnd; ++x) {
        const Touch& t = touches_[x];
        for (int k = 0; k < t.manifold->getNumContacts(); ++k) {
            const btManifoldPoint& cp = t.manifold->getContactPoint(k);
            Vector3 onA = FromBt(cp.getPositionWorldOnA()), onB = FromBt(cp.getPositionWorldOnB());
            Vector3 n = FromBt(cp.m_normalWorldOnB);  // from body 1 towards body 0
            points_.push_back({(onA + onB) * 0.5f, t.aIsBody0 ? n : -n, cp.getDistance(),
                               cp.getAppliedImpulse()});
        }
    }
    e.pointEnd = int(points_.size());
    e.velocityA = VelocityOf(first.a);
    e.velocityB = VelocityOf(first.b);
    events_.push_back(e);
}

void ContactTracker::CollectTargets(Collider* c) {
    // The transform, the collider itself and its rigidbody never listen; leaving them out
    // without touching them keeps delivery cheap for the many stays of resting bodies.
    targets_.clear();
    const Rigidbody* rb = c->body_;
    auto add = [&](const GameObject* go) {
        const auto& comps = go->components();
        for (size_t i = 1; i < comps.size(); ++i) {  // [0] is the transform
            Component* comp = comps[i].get();
            if (comp != c && comp != rb) targets_.emplace_back(comp);
        }
    };
    GameObject* go = c->gameObject();
    add(go);
    if (rb && rb->gameObject() != go) add(rb->gameObject());
}

void ContactTracker::Deliver() {
    // Listeners may add, destroy or disable anything, including the colliders of later
    // events: each event checks its colliders before every call.
    for (size_t i = 0; i < events_.size(); ++i) {
        delivering_ = i;
        const Event& e = events_[i];
        switch (e.kind) {
            case Kind::TriggerEnter:
                entering_ = {e.a ? e.a->instanceId() : 0, e.b ? e.b->instanceId() : 0, {}, {}};
                DeliverTrigger(e.a, e.b, &Component::OnTriggerEnter);
                DeliverTrigger(e.b, e.a, &Component::OnTriggerEnter);
                entering_ = {};
                break;
            case Kind::TriggerStay:
                DeliverTrigger(e.a, e.b, &Component::OnTriggerStay);
                DeliverTrigger(e.b, e.a, &Component::OnTriggerStay);
                break;
            case Kind::TriggerExit:
                DeliverTrigger(e.a, e.b, &Component::OnTriggerExit);
                DeliverTrigger(e.b, e.a, &Component::OnTriggerExit);
                break;
            case Kind::CollisionEnter:
                DeliverCollision(e, true);
                DeliverCollision(e, false);
                break;
        }
    }
    delivering_ = SIZE_MAX;
    events_.clear();
}

void ContactTracker::DeliverTrigger(const Ref<Collider>& self, const Ref<Collider>& other,
                                    void (Component::*fn)(Collider&)) {
    auto live = [&] {
        Collider* s = self.get();
        Collider* o = other.get();
        return s && o && s->world_ && o->world_;
    };
    if (!live()) return;
    CollectTargets(self.get());
    std::vector<Ref<Component>> targets;
    targets.swap(targets_);
    Collider* o = other.get();
    std::vector<Ref<Component>>* heard = nullptr;
    if (fn == &Component::OnTriggerEnter && entering_.idA)
        heard = self.get()->instanceId() == entering_.idA ? &entering_.heardA : &entering_.heardB;
    for (size_t i = 0; i < targets.size(); ++i) {
        // Only a callback can end either side, so check again after each one.
        if (i > 0 && !live()) break;
        if (Component* c = targets[i].get()) {
            if (heard) heard->push_back(targets[i]);
            (c->*fn)(*o);
        }
    }
    targets.swap(targets_);
}

void ContactTracker::DeliverCollision(const Event& e, bool sideA) {
    const Ref<Collider>& self = sideA ? e.a : e.b;
    const Ref<Collider>& other = sideA ? e.b : e.a;
    auto live = [&] {
        Collider* s = self.get();
        Collider* o = other.get();
        return s && o && s->world_ && o->world_;
    };
    if (!live()) return;
    Collider* s = self.get();
    Collider* o = other.get();
    Collision& col = collision_;
    col.collider = o;
    col.rigidbody = o->body_;
    col.contacts.clear();
    col.impulse = Vector3::zero();
    for (int k = e.pointBegin; k < e.pointEnd; ++k) {
        const Point& p = points_[size_t(k)];
        Vector3 n = sideA ? p.normalToA : -p.normalToA;
        col.contacts.push_back({p.point, n, p.separation, s, o});
        col.impulse += n * p.impulse;
    }
    col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    CollectTargets(s);
    std::vector<Ref<Component>> targets;
    targets.swap(targets_);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i > 0 && !live()) break;
        if (Component* c = targets[i].get()) c->OnCollisionEnter(col);
    }
    targets.swap(targets_);
}

}  // namespace engine
