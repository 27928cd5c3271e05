/*
 * Keeps a UI rectangle's anchors, pivot and size in step with its transform. The anchored position
 * is not stored: it is the local position less reference_, the anchor reference last placed from.
 * Setters therefore read it first, change their field, then call Place to write the transform from
 * the new reference. Layout runs from parent to child, handing each local rectangle down, and
 * moves a transform when its reference has shifted. Membership in the list of unclaimed rectangles
 * or in a UI system is kept up alongside, so that the layout pass can find what changed.
 */
#include "host/UIRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/UISystem.h"

namespace host {

// Copies the layout values and the reference they were placed from, but not the list positions,
// the system or the parent cache, which describe the other rectangle's place. The copy enlists as
// a new one.
UIRect::UIRect(const UIRect& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      reference_(other.reference_),
      hasWritten_(other.hasWritten_) {
    Enlist();
}

UIRect::~UIRect() { Leave(); }

// Leave can run here and again in the destructor; the kNowhere check makes the second pass skip
// the unclaimed list.
void UIRect::OnComponentDestroyed() { Leave(); }

std::vector<UIRect*>& UIRect::Unclaimed() {
    // Never freed: rectangles of hosts torn down at exit leave it after static destruction began.
    static auto* list = new std::vector<UIRect*>();
    return *list;
}

void UIRect::Enlist() {
    std::vector<UIRect*>& list = Unclaimed();
    // Taken before the push, so it is the index the rectangle is about to get.
    unclaimed_ = static_cast<uint32_t>(list.size());
    list.push_back(this);
}

void UIRect::Leave() {
    if (unclaimed_ != kNowhere) {
        std::vector<UIRect*>& list = Unclaimed();
        // The last entry fills the gap, so leaving costs the same at any list length: when A
        // leaves [A, B, C], C moves to index 0 and the list is [C, B]. If this is itself the last
        // entry, the next line writes its own index, which is why kNowhere is set only afterwards.
        list[unclaimed_] = list.back();
        list[unclaimed_]->unclaimed_ = unclaimed_;
        list.pop_back();
        unclaimed_ = kNowhere;
    }
    if (system_) system_->Forget(*this);
}

void UIRect::Changed() {
    // One that is already queued needs no second request, and one not yet taken in has no system
    // to tell.
    if (system_ && !queued_) system_->Relayout(*this);
}

// Looks at the direct parent alone: a plain object in between cuts a rectangle off from those
// higher up.
UIRect* UIRect::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    if (!p) return nullptr;
    // An object's first rectangle stays its first while it lives (components are only ever added).
    if (p == parentSeen_ && detail::Registry::Generation(parentSlot_) == parentGeneration_) return parentRect_;
    UIRect* r = p->Owner().Get<UIRect>();
    // A miss is not remembered, since the parent may be given a rectangle later.
    if (r) {
        parentSeen_ = p;
        parentSlot_ = p->Slot();
        parentGeneration_ = p->Generation();
        parentRect_ = r;
    }
    return r;
}

Rect UIRect::ParentLocalRect() const {
    if (const UIRect* p = ParentRect()) return p->LocalRect();
    return {};  // a rectangle with no rectangle above it hangs from its parent's origin
}

Vec2 UIRect::AnchorReference() const { return AnchorReferenceIn(ParentLocalRect()); }

// In a parent 200 wide with a centred pivot, x runs from -100 to 100. Anchors 0 and 0.5 give -100
// and 0, and a pivot of 0.5 picks -50 between them.
Vec2 UIRect::AnchorReferenceIn(const Rect& pr) const {
    const Vec2 lo = pr.Min() + anchorMin_ * pr.Size();
    const Vec2 hi = pr.Min() + anchorMax_ * pr.Size();
    return lo + (hi - lo) * pivot_;
}

// Called from const getters, hence the mutable fields. Later calls must leave reference_ alone
// even if the parent has resized, because the old value is what lets LayOutWithin recover the
// anchored position.
void UIRect::Sync() const {
    if (hasWritten_) return;
    // First use: the anchored position is wherever the transform already is.
    reference_ = AnchorReference();
    hasWritten_ = true;
}

// Uses the anchors and pivot as they are now, so callers assign their new values first. Depth is
// left as it was.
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
    // Place kept the old z, so the new one is written separately.
    t.SetLocalPosition(Vec3(local.x, local.y, v.z));
}

// Each setter tells the UI system when the rectangle's size or pivot may have moved what lies under it.
void UIRect::SetAnchorMin(const Vec2& v) {
    // Read before the anchor changes, as a first use would otherwise take its reference from the
    // new anchor. In a centred parent 200 wide, moving the minimum from 0.5 to 0 with maximum and
    // pivot at 0.5 shifts the reference from 0 to -50; an anchored x of 10 is kept and the local x
    // goes from 10 to -40.
    const Vec2 a = AnchoredPosition();
    if (v != anchorMin_) Changed();
    anchorMin_ = v;
    Place(a);
}
void UIRect::SetAnchorMax(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    if (v != anchorMax_) Changed();
    anchorMax_ = v;
    Place(a);
}
void UIRect::SetPivot(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    if (v != pivot_) Changed();
    pivot_ = v;
    // With both anchors at one point the reference does not depend on the pivot, so the transform
    // stays put; with anchors apart it moves too.
    Place(a);
}
void UIRect::SetSizeDelta(const Vec2& v) {
    const Vec2 a = AnchoredPosition();
    if (v != sizeDelta_) Changed();
    sizeDelta_ = v;
    Place(a);
}

// The offsets differ by exactly sizeDelta: anchored 20, size delta 100 and pivot 0.5 give -30 and
// 70.
Vec2 UIRect::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vec2 UIRect::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }
void UIRect::SetOffsetMin(const Vec2& v) {
    // The corner to keep is worked out from sizeDelta_, so it is read before that changes. From
    // offsets -30 and 70, setting the minimum to -10 gives a size delta of 80 and, at pivot 0.5,
    // an anchored position of 30; the maximum is still 70.
    const Vec2 max = OffsetMax();
    const Vec2 size = max - v;
    if (size != sizeDelta_) Changed();
    sizeDelta_ = size;
    Place(v + sizeDelta_ * pivot_);
}
void UIRect::SetOffsetMax(const Vec2& v) {
    const Vec2 min = OffsetMin();
    const Vec2 size = v - min;
    if (size != sizeDelta_) Changed();
    sizeDelta_ = size;
    Place(min + sizeDelta_ * pivot_);
}

Vec3 UIRect::Position() const { return GetTransform().Position(); }
void UIRect::SetPosition(const Vec3& p) {
    // Fixes the reference now, so that a later change in the parent's size is measured from the
    // layout this position was set in.
    Sync();
    GetTransform().SetPosition(p);
}

// Asks the parent for its size, which asks its own parent in turn, so the cost grows with depth.
// Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give 180.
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
    // Starts inside out so the first corner sets both ends. Going through all four corners keeps
    // the box right when the rectangle is turned or mirrored.
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UIRect::LayoutTree() { LayoutWithin(ParentLocalRect()); }

void UIRect::LayoutWithin(const Rect& parent) {
    // Laid out before its children, which need its new rectangle as their parent.
    const Rect mine = LayOutWithin(parent);
    // A child without a rectangle is passed over together with everything below it.
    for (Transform* child : GetTransform().Children())
        if (UIRect* r = child->Owner().Get<UIRect>()) r->LayoutWithin(mine);
}

Rect UIRect::LayOutWithin(const Rect& parent) {
    Sync();
    const Vec2 now = AnchorReferenceIn(parent);
    if (now != reference_) {
        // The parent changed size: keep the anchored position, so the transform follows the anchors.
        const Vec2 a = AnchoredPosition();
        // The old reference has to be read out before it is replaced. With both anchors on the
        // right edge of a centred parent growing from 200 to 300, the reference goes from 100 to
        // 150, and a local x of 90 (anchored -10) becomes 140.
        reference_ = now;
        Transform& t = GetTransform();
        t.SetLocalPosition(Vec3(reference_ + a, t.LocalPosition().z));
    }
    // Needed even when the reference stood still: anchors 0 and 1 around a centred pivot keep it
    // at 0 while the width still follows the parent.
    return LocalRectWithin(parent);
}

Rect UIRect::LocalRectWithin(const Rect& parent) const {
    const Vec2 s = (anchorMax_ - anchorMin_) * parent.Size() + sizeDelta_;
    return {-s.x * pivot_.x, -s.y * pivot_.y, s.x, s.y};
}

void UIRect::ForceUpdate() {
    // On a canvas's own object the canvas does the refresh instead.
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
    const Vec3 normal = t.Rotation() * Vec3(0, 0, 1);
    const float facing = glm::dot(normal, direction);
    if (std::abs(facing) < 1e-6f) return false;  // the plane is seen edge-on
    // Distance along the ray to the plane through the pivot; the division relies on the edge-on
    // check above.
    const float distance = glm::dot(t.Position() - origin, normal) / facing;
    // Without a camera a negative distance is fine, since the ray starts at z = 0 and the
    // rectangle may lie on either side.
    if (camera && distance < 0) return false;  // behind the camera
    const Vec3 p = t.InverseTransformPoint(origin + direction * distance);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;  // a rectangle scaled to nothing
    local = Vec2(p);
    return true;
}

bool UIRect::ContainsScreenPoint(const UIRect& rect, const Vec2& screenPoint, const Camera* camera) {
    Vec2 local;
    // The order matters: local is set only when the first call succeeds.
    return ScreenPointToLocalPoint(rect, screenPoint, camera, local) && rect.LocalRect().Contains(local);
}

Bounds UIRect::RelativeBounds(const Transform& relativeTo, const UIRect& rect) {
    const Mat4 toLocal = relativeTo.WorldToLocal();
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (const Vec3& c : rect.WorldCorners()) {
        // The w of 1 makes the matrix apply its translation as well as its rotation and scale.
        const Vec3 p(toLocal * Vec4(c, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace host
