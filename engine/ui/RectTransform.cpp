#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::RectTransform() {
    registryIndex_ = all_.size();
    all_.push_back(this);
    LinksChanged();
}

// The last entry takes this one's slot and learns its new index, so removal needs no search but
// changes the order of all_.
RectTransform::~RectTransform() {
    all_[registryIndex_] = all_.back();
    all_[registryIndex_]->registryIndex_ = registryIndex_;
    all_.pop_back();
    LinksChanged();
}

// While hasWritten_ is false, a child's layout replaces the Transform's x and y instead of reading
// them as a move.
void RectTransform::Awake() { ForceUpdate(); }

// Moves the lower edges and leaves offsetMax as it was. With pivot 0.5, sizeDelta 100 and position
// 0, offsetMin is -50; setting -30 gives d = 20, sizeDelta 80 and position 10, so the edges are
// -30 and still 50.
void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vector2::Scale(d, Vector2::one() - pivot);
}

// The mirror case: growth is shared out by the pivot so that offsetMin stays put.
void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vector2::Scale(d, pivot);
}

// Subtracts the span the anchors already give. With a parent 400 wide, anchors 0.25 and 0.75 and a
// wanted size of 250, sizeDelta becomes 250 - 200 = 50. Without a parent the span is zero and
// sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    float parentSize = ParentRect().size()[i];
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// Stale parents are refreshed first, because root_ is copied from the parent and would otherwise
// point into an old tree.
void RectTransform::RefreshLinks() const {
    Transform* p = transform()->parent();
    parentRect_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    ownCanvas_ = gameObject()->GetComponent<Canvas>();
    if (parentRect_) {
        if (!parentRect_->LinksCurrent()) parentRect_->RefreshLinks();
        root_ = parentRect_->root_;
    } else {
        root_ = const_cast<RectTransform*>(this);
    }
    linksFor_ = linkVersion_;
    linksForHierarchy_ = Transform::hierarchyVersion();
}

RectTransform* RectTransform::parentRect() const {
    if (!LinksCurrent()) RefreshLinks();
    return parentRect_;
}

RectTransform* RectTransform::root() const {
    if (!LinksCurrent()) RefreshLinks();
    return root_;
}

Canvas* RectTransform::ownCanvas() const {
    if (!LinksCurrent()) RefreshLinks();
    return ownCanvas_;
}

Canvas* RectTransform::canvas() const { return root()->ownCanvas(); }

bool RectTransform::isScreenSpace() const {
    Canvas* c = canvas();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return {};
}

// Depends on the fields and not on the Transform, so it is current even before a layout. The pivot
// lies at the origin: a 400 by 200 element with pivot (0.5, 0) spans x -200..200 and y 0..200.
Rect RectTransform::rect() const {
    Vector2 size;
    if (RectTransform* p = parentRect()) {
        size = Vector2::Scale(anchorMax - anchorMin, p->rect().size()) + sizeDelta;
    } else if (Canvas* c = ownCanvas(); c && c->renderMode == RenderMode::ScreenSpaceOverlay) {
        // Pixels to canvas units: a 1920 by 1080 screen at scale 2 gives 960 by 540. ApplyLayout
        // puts the same scale on the Transform, which brings it back to pixels.
        size = Vector2(float(Screen::width()), float(Screen::height())) / c->ComputedScaleFactor();
    } else {
        size = sizeDelta;
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform::Fields RectTransform::CurrentFields() const {
    Fields f{anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition};
    // Canvas settings count on a root only; elsewhere these members keep their defaults and
    // compare equal.
    if (!parentRect())
        if (Canvas* c = ownCanvas()) {
            f.renderMode = int(c->renderMode);
            f.sortingOrder = c->sortingOrder;
            f.scale = c->ComputedScaleFactor();
        }
    return f;
}

void RectTransform::ApplyLayout() {
    Transform* t = transform();
    RectTransform* parent = parentRect();
    if (!parent) {
        // A root: a screen-space canvas covers the screen (its world frame is pixels); any
        // other root is placed by its own Transform.
        hasWritten_ = false;
        // Recorded before the early return, so a root placed by its own Transform does not look
        // changed forever. Clearing hasWritten_ keeps a later parent from taking the root's old
        // position for a move.
        laidOut_ = CurrentFields();
        Canvas* c = ownCanvas();
        if (!c || c->renderMode != RenderMode::ScreenSpaceOverlay) return;
        float s = c->ComputedScaleFactor();
        Vector3 pos(pivot.x * float(Screen::width()), pivot.y * float(Screen::height()), 0);
        if (!(t->position() == pos)) t->setPosition(pos);
        if (!(t->rotation() == Quaternion::identity())) t->setRotation(Quaternion::identity());
        if (!(t->localScale() == Vector3(s, s, s))) t->setLocalScale({s, s, s});
        return;
    }
    Vector3 cur = t->localPosition();
    // Someone moved the Transform since the last layout: keep the move as a new position.
    if (hasWritten_ && (cur.x != written_.x || cur.y != written_.y))
        anchoredPosition += Vector2(cur.x - written_.x, cur.y - written_.y);
    Rect pr = parent->rect();
    // The parent's rect has its pivot at the origin, so these points are already in the frame of
    // localPosition. For a parent spanning -200..200, anchors 0.25 and 0.75 give -100 and 100;
    // pivot 0.5 and anchoredPosition 10 then place the child at 10.
    Vector2 aMin = pr.PointAt(anchorMin), aMax = pr.PointAt(anchorMax);
    Vector2 p = aMin + Vector2::Scale(aMax - aMin, pivot) + anchoredPosition;
    Vector3 target(p.x, p.y, cur.z);
    if (!(target == cur)) t->setLocalPosition(target);
    // Read back after the write, as the next layout compares with exactly what the Transform
    // holds.
    written_ = t->localPosition();
    hasWritten_ = true;
    // Taken last, so a move just added to anchoredPosition is not reported as a field change.
    laidOut_ = CurrentFields();
}

// Collects the chain upwards, then lays it out from the far end, so each parent is placed before
// its child. The array holds 64 levels.
void RectTransform::ForceUpdate() {
    RectTransform* chain[64];
    int n = 0;
    for (RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
    while (n > 0) chain[--n]->ApplyLayout();
}

ScreenMapping RectTransform::screenMapping() {
    ForceUpdate();
    return ComputeMapping();
}

ScreenMapping RectTransform::ComputeMapping() const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Rect r = rect();
    if (isScreenSpace())
        return ScreenMapping::Affine({m.m(0, 3), m.m(1, 3)}, {m.m(0, 0), m.m(1, 0)},
                                     {m.m(0, 1), m.m(1, 1)});
    Camera* cam = Camera::main();
    if (!cam) return {};
    float side = std::max(r.width, r.height);
    if (!(side > 1e-4f)) side = 1;
    const Vector2 offsets[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    std::array<Vector2, 4> screen;
    for (int i = 0; i < 4; ++i) {
        Vector3 world = m.MultiplyPoint3x4(Vector3(r.x + offsets[i].x, r.y + offsets[i].y, 0));
        Vector3 sp = cam->WorldToScreenPoint(world);
        if (!(sp.z >= cam->nearClipPlane)) return {};  // behind the camera (or too close to see)
        screen[size_t(i)] = {sp.x, sp.y};
    }
    return ScreenMapping::FromSquare({r.x, r.y}, side, screen);
}

// On failure out is left untouched.
bool RectTransform::GetScreenCorners(std::array<Vector2, 4>& out) {
    ScreenMapping map = screenMapping();
    if (!map.valid()) return false;
    out = map.Corners(rect());
    return true;
}

// Takes minima and maxima over all four corners, since rotation or perspective can make any of
// them the outermost.
Rect RectTransform::screenRect() {
    std::array<Vector2, 4> c;
    if (!GetScreenCorners(c)) return {};
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& out) {
    ForceUpdate();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Rect r = rect();
    out = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
           m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}),
           m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) {
    return screenMapping().Unmap(screen, local);
}

// Tests against the projected quad, so a rotated element is hit on its real shape and not on its
// bounding box.
bool RectTransform::ContainsScreenPoint(Vector2 screen) {
    ScreenMapping map = screenMapping();
    return map.valid() && PointInQuad(screen, map.Corners(rect()));
}

// The layout reads these every frame, so plain fields are enough.
void RectTransform::Register() {
    TypeRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace engine
