/*
 * Converts between anchor-based layout and the transform's local position. The link between them
 * is reference_, the anchor point in parent space: the anchored position is the local position
 * minus reference_. Reading it calls Sync, which fixes that point on first use, while layout
 * setters go through Place, which recomputes it before writing the transform. When a parent
 * changes size, LayoutWithin walks down the tree and shifts each transform by the change in its
 * reference point.
 */
#include "host/UIRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace host {

UIRect* UIRect::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    return p ? p->Owner().Get<UIRect>() : nullptr;
}

Rect UIRect::ParentLocalRect() const {
    if (const UIRect* p = ParentRect()) return p->LocalRect();
    return {};  // a rectangle with no rectangle above it hangs from its parent's origin
}

Vec2 UIRect::AnchorReference() const { return AnchorReferenceIn(ParentLocalRect()); }

// Interpolates between the two anchor corners by the pivot. With a parent spanning -100 to 100 in
// x, anchors 0 and 1 and pivot 0.25, lo is -100, hi is 100 and the result is -50.
Vec2 UIRect::AnchorReferenceIn(const Rect& pr) const {
    const Vec2 lo = pr.Min() + anchorMin_ * pr.Size();
    const Vec2 hi = pr.Min() + anchorMax_ * pr.Size();
    return lo + (hi - lo) * pivot_;
}

void UIRect::Sync() const {
    if (hasWritten_) return;
    // First use: the anchored position is wherever the transform already is.
    reference_ = AnchorReference();
    hasWritten_ = true;
}

// Recomputes the reference first, so a caller that wants to keep the anchored position must read
// it before changing anchors or pivot. The local z is kept.
void UIRect::Place(const Vec2& anchored) {
    reference_ = AnchorReference();
    hasWritten_ = true;
    Transform& t = GetTransform();
    const Vec3 local = t.LocalPosition();
    t.SetLocalPosition(Vec3(reference_ + anchored, local.z));
}

Vec2 UIRect::AnchoredPosition() const {
    Sync();
    return Vec2(GetTransform().LocalPosition()) - reference_;
}
void UIRect::SetAnchoredPosition(const Vec2& v) { Place(v); }
Vec3 UIRect::AnchoredPosition3D() const {
    return Vec3(AnchoredPosition(), GetTransform().LocalPosition().z);
}
void UIRect::SetAnchoredPosition3D(const Vec3& v) {
    Place(Vec2(v));
    Transform& t = GetTransform();
    const Vec3 local = t.LocalPosition();
    t.SetLocalPosition(Vec3(local.x, local.y, v.z));
}

void UIRect::SetAnchorMin(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    anchorMin_ = v;
    Place(a);
}
void UIRect::SetAnchorMax(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    anchorMax_ = v;
    Place(a);
}
void UIRect::SetPivot(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    pivot_ = v;
    Place(a);
}
void UIRect::SetSizeDelta(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    sizeDelta_ = v;
    Place(a);
}

Vec2 UIRect::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vec2 UIRect::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }
// The upper corner is read before the size changes, since it depends on sizeDelta_. With pivot
// 0.5, size 100 and anchored position 0, the upper corner is 50; setting the lower to -70 gives
// size 120 and anchored position -10, and the upper corner is still 50.
void UIRect::SetOffsetMin(const Vec2& v) {
    const Vec2 max = OffsetMax();
    sizeDelta_ = max - v;
    Place(v + sizeDelta_ * pivot_);
}
void UIRect::SetOffsetMax(const Vec2& v) {
    const Vec2 min = OffsetMin();
    sizeDelta_ = v - min;
    Place(min + sizeDelta_ * pivot_);
}

Vec3 UIRect::Position() const { return GetTransform().Position(); }
void UIRect::SetPosition(const Vec3& p) {
    // Fixes the reference before the move; left to a later first use, it could be taken from a
    // parent that has since changed size.
    Sync();
    GetTransform().SetPosition(p);
}

// With anchors 0 and 1 across a parent 200 wide, a sizeDelta_ of -20 gives 180; equal anchors make
// sizeDelta_ the whole size.
Vec2 UIRect::Size() const { return (anchorMax_ - anchorMin_) * ParentLocalRect().Size() + sizeDelta_; }

Rect UIRect::LocalRect() const {
    const Vec2 s = Size();
    return {-s.x * pivot_.x, -s.y * pivot_.y, s.x, s.y};
}

std::array<Vec3, 4> UIRect::WorldCorners() const {
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect UIRect::PixelRect() const {
    const auto c = WorldCorners();
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UIRect::LayoutTree() { LayoutWithin(ParentLocalRect()); }

void UIRect::LayoutWithin(const Rect& parent) {
    Sync();
    const Vec2 now = AnchorReferenceIn(parent);
    if (now != reference_) {
        // The parent changed size: keep the anchored position, so the transform follows the anchors.
        const Vec2 a = AnchoredPosition();
        // Replaced only after a is read, because AnchoredPosition subtracts the old value. If the
        // reference goes from 100 to 150 with a at -20, the local coordinate moves from 80 to 130.
        reference_ = now;
        Transform& t = GetTransform();
        t.SetLocalPosition(Vec3(reference_ + a, t.LocalPosition().z));
    }
    const Vec2 s = (anchorMax_ - anchorMin_) * parent.Size() + sizeDelta_;
    const Rect mine{-s.x * pivot_.x, -s.y * pivot_.y, s.x, s.y};
    // A child without a UIRect ends the walk on that branch, which matches ParentRect looking no
    // further than the direct parent.
    for (Transform* child : GetTransform().Children())
        if (UIRect* r = child->Owner().Get<UIRect>()) r->LayoutWithin(mine);
}

void UIRect::ForceUpdate() {
    if (Canvas* c = Owner().Get<Canvas>()) {
        c->Refresh();
        return;
    }
    LayoutTree();
}

Canvas* UIRect::GetCanvas() const { return Owner().GetInParent<Canvas>(); }

bool UIRect::ScreenPointToLocalPoint(const UIRect& rect, const Vec2& screenPoint, const Camera* camera, Vec2& local) {
    const Transform& t = rect.GetTransform();
    Vec3 origin, direction;
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    } else {
        // Drawn over the screen: world units are pixels, and the screen looks along +z.
        origin = Vec3(screenPoint, 0.0f);
        direction = Vec3(0, 0, 1);
    }
    // Intersects the ray with the plane through the pivot whose normal is the rectangle's turned z
    // axis.
    const Vec3 normal = t.Rotation() * Vec3(0, 0, 1);
    const float facing = glm::dot(normal, direction);
    if (std::abs(facing) < 1e-6f) return false;  // the plane is seen edge-on
    const float distance = glm::dot(t.Position() - origin, normal) / facing;
    // Without a camera a negative distance is accepted, since the plane may lie at a negative z.
    if (camera && distance < 0) return false;  // behind the camera
    const Vec3 p = t.InverseTransformPoint(origin + direction * distance);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;  // a rectangle scaled to nothing
    local = Vec2(p);
    return true;
}

bool UIRect::ContainsScreenPoint(const UIRect& rect, const Vec2& screenPoint, const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPoint(rect, screenPoint, camera, local) && rect.LocalRect().Contains(local);
}

Bounds UIRect::RelativeBounds(const Transform& relativeTo, const UIRect& rect) {
    const Mat4 toLocal = relativeTo.WorldToLocal();
    // Starts inverted, so the first corner sets both ends.
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (const Vec3& c : rect.WorldCorners()) {
        const Vec3 p(toLocal * Vec4(c, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace host
