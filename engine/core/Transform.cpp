#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Transform::MarkDirty() {
    // Walks the subtree; children whose cache is already stale are still bumped (cheap).
    dirty_ = true;
    hasChanged = true;
    // Must grow even when the cache was stale already: DrawnShift compares it with the version
    // stored in a pose to detect a move.
    ++version_;
    ++placementVersion_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    MarkDirty();
}

// Rebuilds the cache on demand, and the call on the parent refreshes stale ancestors first. Matrix
// and rotation are refreshed together under one flag, which rotation() relies on. The reference is
// to the cache itself, so a later move followed by another read changes what it shows.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m(0, 3), m.m(1, 3), m.m(2, 3)};
}

Quaternion Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies local scales axis by axis up the chain: 2 under a parent of 3 gives 6. Rotations
// between the levels are ignored.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::setPosition(Vector3 p) {
    // The inverse of the parent's full matrix also undoes its scale: under an unrotated parent at
    // x = 10 with scale 2, world x = 14 becomes local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion e = Quaternion::Euler(eulerDeg);
    if (worldSpace)
        setRotation(e * rotation());
    else
        setLocalRotation(localRotation_ * e);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // Turns the offset from the point, then the object by the same angle. With the point at x = 1
    // and the object at x = 3, 180 degrees about y turns the offset 2 into -2 and lands it at x =
    // -1.
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (d.sqrMagnitude() > 0) setRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyVersion_;
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
            Vector3 ps = parent_->lossyScale();
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                           ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // The subtree belongs to the scene of its new root.
    GameObject* go = gameObject();
    Scene* target = parent_ ? parent_->gameObject()->scene() : go->scene();
    if (target != go->scene()) Scene::MoveSubtree(go, target);
    go->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject()->scene() ? gameObject()->scene()->RootIndex(gameObject()) : 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;  // root order is creation order
    auto& c = parent_->children_;
    std::erase(c, this);
    // Clamped after the removal, so the size is now the last valid slot: of three children two
    // remain, and a huge index, as from SetAsLastSibling, becomes 2.
    i = std::clamp(i, 0, int(c.size()));
    c.insert(c.begin() + i, this);
}

std::string Transform::PathFromRoot() const {
    std::string path = gameObject()->name();
    for (const Transform* t = parent_; t; t = t->parent_)
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Takes one path part per round and goes down to the first child with that name. A part without a
// match ends the walk with null, and an empty path gives null rather than this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs a copy to run over.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

// Every object has one; content configures it through an object's "transform" block or
// a "Transform" component entry, and never adds one.
void Transform::Register() {
    TypeRegistry::Register<Transform>("Transform")
        .NoFactory()
        .Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .Property("localScale", &Transform::localScale, &Transform::setLocalScale);
}

// ---- what is drawn ------------------------------------------------------------------------

void Transform::setDrawnPose(const DrawnPose* pose) {
    // Counts only changes between having a pose and having none; swapping one pose for another
    // leaves the total alone. DrawnShift uses a total of 0 to skip the walk up the parents.
    if ((drawn_ != nullptr) != (pose != nullptr)) drawnPoses_ += pose ? 1 : -1;
    drawn_ = pose;
}

bool Transform::DrawnShift(Vector3& pivot, Vector3& to, Quaternion& turn) const {
    if (drawnPoses_ == 0) return false;
    for (const Transform* t = this; t; t = t->parent_) {
        const DrawnPose* d = t->drawn_;
        if (!d) continue;
        if (d->version != t->version_) return false;  // moved by code since the step
        float a = Time::fixedStepFraction();
        pivot = d->toPosition;
        to = Vector3::Lerp(d->fromPosition, d->toPosition, a);
        turn = Quaternion::Slerp(d->fromRotation, d->toRotation, a) *
               Quaternion::Inverse(d->toRotation);
        return true;
    }
    return false;
}

bool Transform::IsDrawnElsewhere() const {
    Vector3 pivot, to;
    Quaternion turn;
    return DrawnShift(pivot, to, turn);
}

Vector3 Transform::drawnPosition() const {
    Vector3 pivot, to;
    Quaternion turn;
    if (!DrawnShift(pivot, to, turn)) return position();
    return to + turn * (position() - pivot);
}

Quaternion Transform::drawnRotation() const {
    Vector3 pivot, to;
    Quaternion turn;
    if (!DrawnShift(pivot, to, turn)) return rotation();
    return (turn * rotation()).normalized();
}

Matrix4x4 Transform::drawnLocalToWorldMatrix() const {
    Vector3 pivot, to;
    Quaternion turn;
    if (!DrawnShift(pivot, to, turn)) return localToWorldMatrix();
    return Matrix4x4::Translate(to) * Matrix4x4::Rotate(turn) * Matrix4x4::Translate(-pivot) *
           localToWorldMatrix();
}

}  // namespace engine
