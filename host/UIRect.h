#pragma once
// The layout rectangle of a UI element.
//
// A rectangle lives in its parent's rectangle. Its anchors (minimum and maximum, as fractions of the
// parent's size) pick a region of the parent; its size is that region's size plus sizeDelta; its pivot
// (a fraction of its own size) is the point its transform sits on, and the anchored position is where
// the pivot sits relative to the anchors' reference point (the anchors' region at the pivot's
// fractions). The offsets are its lower-left and upper-right corners relative to the anchors' corners.
//
// The transform's local position is the truth for where the rectangle is: setting the anchored
// position writes it, and moving the transform (a tween, a world position) moves the anchored position
// with it. A parent that changes size moves and stretches its children at the next layout pass: once a
// frame before rendering, or at once with ForceUpdate.
//
// Under a screen-space canvas (Canvas.h) world units are screen pixels, so world corners are pixel
// positions.
//
// The layout pass visits only what may have moved: a rectangle that changes size, anchors or pivot,
// is made, or is moved to another parent tells the UI system (UISystem.h), which lays out that
// rectangle and those under it at the next pass and rebuilds the graphics among them whose size changed.
#include <array>
#include <cstdint>
#include <vector>

#include "host/Bounds.h"
#include "host/Component.h"
#include "host/Math.h"
#include "host/Rect.h"

namespace host {

class Camera;
class Canvas;
class UISystem;

class UIRect final : public Component {
    HOST_COMPONENT(UIRect)
public:
    UIRect() { Enlist(); }
    UIRect(const UIRect& other);
    ~UIRect() override;

    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vec2& v);
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vec2& v);
    Vec2 Pivot() const { return pivot_; }
    // The rectangle turns about its new pivot: the anchored position is kept, so the corners move.
    void SetPivot(const Vec2& v);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vec2& v);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& v);
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& v);
    // Setting one offset keeps the other corner where it is.
    Vec2 OffsetMin() const;
    void SetOffsetMin(const Vec2& v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(const Vec2& v);
    // World position of the pivot.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);

    Vec2 Size() const;
    // The rectangle in its own local space (the pivot at the origin).
    Rect LocalRect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vec3, 4> WorldCorners() const;
    // The screen pixels the rectangle covers under a screen-space canvas (the box around its corners).
    Rect PixelRect() const;

    // Lays out this rectangle and everything under it now.
    void ForceUpdate();

    // The canvas this rectangle is drawn on (the nearest above it), or null.
    Canvas* GetCanvas() const;

    // Where the screen point falls on the rectangle's plane, in its local space. camera is null for a
    // screen-space canvas drawn over the screen. False (and local untouched) when the plane is seen
    // edge-on or lies behind the camera.
    static bool ScreenPointToLocalPoint(const UIRect& rect, const Vec2& screenPoint, const Camera* camera,
                                        Vec2& local);
    static bool ContainsScreenPoint(const UIRect& rect, const Vec2& screenPoint, const Camera* camera = nullptr);
    // The box around the rectangle's corners in relativeTo's local space.
    static Bounds RelativeBounds(const Transform& relativeTo, const UIRect& rect);

protected:
    void OnComponentDestroyed() override;

private:
    friend class Canvas;
    friend class UISystem;
    UIRect* ParentRect() const;
    Rect ParentLocalRect() const;
    Vec2 AnchorReference() const;
    // The same within a parent rectangle already known.
    Vec2 AnchorReferenceIn(const Rect& parent) const;
    void Sync() const;
    // Puts the pivot at the anchored position from the current anchor reference.
    void Place(const Vec2& anchored);
    void LayoutTree();
    // Lays out this rectangle and those under it inside parent (its parent's local rectangle): each
    // rectangle's size is worked out once, not again from the root for every one below it.
    void LayoutWithin(const Rect& parent);
    // This rectangle alone: follows a parent that changed size and returns its own local rectangle.
    Rect LayOutWithin(const Rect& parent);
    // Its own local rectangle inside parent, without laying it out.
    Rect LocalRectWithin(const Rect& parent) const;

    // The rectangles made (or copied) that no UI system has taken in yet, whatever their host.
    static std::vector<UIRect*>& Unclaimed();
    // Joins that list.
    void Enlist();
    // Leaves that list and the UI system's.
    void Leave();
    // Its size, anchors or pivot changed: what lies under it is laid out again at the next pass.
    void Changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    // The anchor reference the transform was last placed from: the anchored position is the local
    // position less this, until a layout pass catches up with a parent that changed size.
    mutable Vec2 reference_{0.0f};
    mutable bool hasWritten_ = false;
    // The parent's rectangle as last found, with the parent it was found on (and that parent's
    // identity, so a parent freed and another made in its place is not taken for it).
    mutable const Transform* parentSeen_ = nullptr;
    mutable UIRect* parentRect_ = nullptr;
    mutable uint32_t parentSlot_ = 0, parentGeneration_ = 0;

    // Kept by the UI system of the rectangle's host: its place in that system's list, and whether it
    // waits for the next pass. Until taken in, the rectangle waits in the list of new ones instead.
    static constexpr uint32_t kNowhere = UINT32_MAX;
    UISystem* system_ = nullptr;
    uint32_t entry_ = kNowhere;
    uint32_t unclaimed_ = kNowhere;
    bool queued_ = false;
};

}  // namespace host
