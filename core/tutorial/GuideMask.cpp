#include "core/tutorial/GuideMask.h"

#include <algorithm>
#include <vector>

#include "host/Bounds.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/System.h"

namespace Kestrel::Core::Runtime::Tutorial {

namespace {
// Measures every live mask's hole after the late handlers, ahead of the UI system's rebuild of dirty
// graphics, so a hole that moved is drawn in the same frame.
class GuideMaskRefresh final : public host::System {
public:
    explicit GuideMaskRefresh(host::Host& host) : System(host) {}
    int Order() const override { return -950; }  // before the UI system (-900)
    void AfterLateUpdate() override {
        // A refresh may not add or remove masks, but iterate over a copy all the same.
        scratch = masks;
        for (auto& m : scratch)
            if (GuideMask* mask = m.Get()) mask->RefreshView();
    }
    std::vector<host::Ref<GuideMask>> masks;
    std::vector<host::Ref<GuideMask>> scratch;
};

constexpr float kCornerTolerance = 1e-10f;

float SquaredDistance(const host::Vec2& a, const host::Vec2& b) {
    const host::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
}  // namespace

// The copy joins no refresh list here; OnSceneEnable registers it.
GuideMask::GuideMask(const GuideMask& other)
    : Graphic(other),
      _target(other._target),
      _targetMin(other._targetMin),
      _targetMax(other._targetMax),
      _targetArea(other._targetArea),
      camera(other.camera) {}

void GuideMask::VisitReferences(host::ReferenceVisitor& visit) {
    visit(_target);
    visit(_targetArea);
    visit(camera);
}

void GuideMask::OnSceneEnable() {
    Graphic::OnSceneEnable();
    auto& refresh = Owner().GetHost().GetSystem<GuideMaskRefresh>();
    refresh.masks.emplace_back(this);
    refresh.scratch.reserve(refresh.masks.capacity());  // the frame's copy never allocates
}

void GuideMask::OnSceneDisable() {
    Graphic::OnSceneDisable();
    // Matching by raw pointer drops every entry of this mask.
    if (auto* refresh = Owner().GetHost().FindSystem<GuideMaskRefresh>())
        std::erase_if(refresh->masks, [this](const host::Ref<GuideMask>& m) { return m.Raw() == this; });
}

// Self ends up naming the mask whose Init ran last.
void GuideMask::Init() {
    camera = host::Camera::Main();
    Self = this;
}

void GuideMask::Play(host::UIRect* target) {
    // Activated first because RefreshView sees no hole while the area is inactive in the
    // hierarchy, as it would be if it sat beneath a closed mask.
    Owner().SetActive(true);
    host::UIRect* area = _targetArea.Get();
    if (!area) {
        host::Log::Error("GuideMask.Play: no target area is set");
        _target = nullptr;
        RefreshView();
        return;
    }
    if (!target) {
        _target = nullptr;
        // Touches are tested against the area, not _target, so clearing _target alone would leave
        // the old region open. The drawn hole closes at the next frame's refresh.
        area->SetAnchoredPosition({1000.0f, 1000.0f});
        return;
    }
    area->SetAnchorMax(target->AnchorMax());
    area->SetAnchorMin(target->AnchorMin());
    area->SetAnchoredPosition(target->AnchoredPosition());
    area->SetAnchoredPosition3D(target->AnchoredPosition3D());
    area->SetOffsetMax(target->OffsetMax());
    area->SetOffsetMin(target->OffsetMin());
    area->SetPivot(target->Pivot());
    const host::Vec3 world = target->Position();
    area->SetPosition({world.x, world.y, 0.0f});
    area->SetSizeDelta(target->SizeDelta());
    area->ForceUpdate();
    // The area is measured from here on, not the control, so the drawn hole and the touch region
    // share one rectangle.
    _target = area;
    area->ForceUpdate();
    RefreshView();
}

void GuideMask::Close() { Owner().SetActive(false); }

// True means the mask catches the touch, which is also the answer when the area is missing or
// inactive.
bool GuideMask::IsRaycastLocationValid(const host::Vec2& sp, const host::Camera* eventCamera) const {
    const host::UIRect* area = _targetArea.Get();
    if (!area || !area->Owner().ActiveInHierarchy()) return true;
    return !host::UIRect::ContainsScreenPoint(*area, sp, eventCamera);
}

void GuideMask::RefreshView() {
    // Both corners at the local origin mean no hole: the bands then meet in one point and leave no
    // gap.
    host::Vec2 min{0.0f}, max{0.0f};
    const host::UIRect* target = _target.Get();
    if (target && target->Owner().ActiveInHierarchy()) {
        const host::Bounds b = host::UIRect::RelativeBounds(GetTransform(), *target);
        min = {b.min.x, b.min.y};
        max = {b.max.x, b.max.y};
    }
    // The tolerance is squared, so 1e-10 means a distance of 0.00001. Returning here spares a mesh
    // rebuild on frames where nothing moved.
    if (SquaredDistance(min, _targetMin) < kCornerTolerance && SquaredDistance(max, _targetMax) < kCornerTolerance)
        return;
    _targetMin = min;
    _targetMax = max;
    SetAllDirty();
}

void GuideMask::OnPopulateMesh(host::MeshBuilder& toFill) {
    toFill.Clear();
    const host::UIRect* own = Rect();
    const host::Vec2 size = own ? own->Size() : host::Vec2(0.0f);
    // The outer corners are laid out around the local origin: a 400 by 200 rectangle spans -200 to
    // 200 and -100 to 100.
    const float hw = size.x / 2.0f, hh = size.y / 2.0f;
    const host::Color32 c = host::Color32::From(color);
    const host::Vec4 uv(0.0f);
    // The triangle indices depend on this order: 0, 3, 5, 7 are the outer corners and 1, 2, 4, 6
    // the hole's, each set running counterclockwise from bottom left.
    toFill.AddVertex({-hw, -hh, 0}, c, uv);
    toFill.AddVertex({_targetMin.x, _targetMin.y, 0}, c, uv);
    toFill.AddVertex({_targetMax.x, _targetMin.y, 0}, c, uv);
    toFill.AddVertex({hw, -hh, 0}, c, uv);
    toFill.AddVertex({_targetMax.x, _targetMax.y, 0}, c, uv);
    toFill.AddVertex({hw, hh, 0}, c, uv);
    toFill.AddVertex({_targetMin.x, _targetMax.y, 0}, c, uv);
    toFill.AddVertex({-hw, hh, 0}, c, uv);
    // Two triangles for each band around the hole: below, right, above, left.
    toFill.AddTriangle(0, 1, 2);
    toFill.AddTriangle(2, 3, 0);
    toFill.AddTriangle(3, 2, 4);
    toFill.AddTriangle(4, 5, 3);
    toFill.AddTriangle(6, 7, 5);
    toFill.AddTriangle(5, 4, 6);
    toFill.AddTriangle(7, 6, 1);
    toFill.AddTriangle(1, 0, 7);
}

}  // namespace Kestrel::Core::Runtime::Tutorial
