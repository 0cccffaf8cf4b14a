// The 2D placement of a UI object next to its 3D Transform: anchors in the parent's rectangle,
// pivot, size and position; scale and rotation are the Transform's local ones.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenMapping.h"

namespace engine {

class Canvas;

// The layout computes the rectangle and keeps the object's Transform in step, so child objects,
// world-space panels and code that moves the Transform all agree.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;
    static void Register();  // its fields, for content
    void Awake() override;   // first layout: later moves of the Transform carry over

    // Fractions of the parent's rectangle; equal min and max anchor a point, different ones
    // stretch between two lines (then sizeDelta is the size beyond the anchors' span).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};       // fraction of the own rectangle the object sits on
    Vector2 sizeDelta{100, 100};     // canvas units
    Vector2 anchoredPosition{0, 0};  // pivot relative to the anchors' reference point

    // Edges relative to the anchors (the stretched-anchor view of the same fields).
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const {
        return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
    }
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners with no offsets: fills the parent.
    void Stretch();

    // The rectangle in the object's own frame (the pivot at the origin), in canvas units.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }

    RectTransform* parentRect() const;  // the parent object's RectTransform, or null
    RectTransform* root() const;        // the top of this UI tree
    Canvas* canvas() const;             // the Canvas on the root, or null
    bool isScreenSpace() const;         // under a screen-space canvas (else placed in the world)

    // The links above are kept, and found again only after a parent link changed somewhere
    // or a RectTransform or Canvas came or went (Canvas calls this when it does).
    static void LinksChanged() { ++linkVersion_; }

    // Brings the Transforms of this object and its ancestors in line with the layout now
    // (the UI system lays out everything once a frame, before drawing).
    void ForceUpdate();
    // The map from the local plane to screen pixels; invalid when the element is not on screen
    // (zero scale, behind the camera, or world-space with no main camera).
    ScreenMapping screenMapping();
    // Corners of rect() in screen pixels: bottom-left, top-left, top-right, bottom-right.
    bool GetScreenCorners(std::array<Vector2, 4>& out);
    Rect screenRect();  // bounding box of the screen corners; empty when not on screen
    // Corners of rect() in world space (pixels on a screen-space canvas), same order.
    void GetWorldCorners(std::array<Vector3, 4>& out);
    bool ScreenPointToLocal(Vector2 screen, Vector2& local);
    bool ContainsScreenPoint(Vector2 screen);  // inside rect() as seen on screen

    // Every RectTransform alive, for the UI system to find the roots.
    static const std::vector<RectTransform*>& all() { return all_; }

private:
    friend class UiSystem;
    void ApplyLayout();                    // this element, its parent already laid out
    ScreenMapping ComputeMapping() const;  // from the Transform as it stands
    Rect ParentRect() const;
    // What the last layout read, so the UI system can tell whether laying out again between
    // frames would change anything.
    struct Fields {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        int renderMode = -1, sortingOrder = 0;  // of the Canvas on a root
        float scale = 0;
        bool operator==(const Fields&) const = default;
    };
    Fields CurrentFields() const;
    bool FieldsChangedSinceLayout() const { return !(CurrentFields() == laidOut_); }

    void RefreshLinks() const;
    bool LinksCurrent() const {
        return linksFor_ == linkVersion_ && linksForHierarchy_ == Transform::hierarchyVersion();
    }
    Canvas* ownCanvas() const;  // the Canvas on this object, or null

    Vector3 written_;          // the local position the layout last wrote
    bool hasWritten_ = false;  // written_ holds a child layout's position
    Fields laidOut_;
    size_t registryIndex_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
    mutable RectTransform* root_ = nullptr;
    mutable Canvas* ownCanvas_ = nullptr;
    mutable std::uint64_t linksFor_ = 0;  // the versions the links were found at
    mutable std::uint64_t linksForHierarchy_ = 0;
    static inline std::uint64_t linkVersion_ = 1;
    static inline std::vector<RectTransform*> all_;
};

}  // namespace engine
