#pragma once
// A full-screen tutorial cover: a UI graphic of its colour over the whole of its rectangle except one
// rectangular hole over a highlighted control, and a raycast filter for itself that lets touches
// through only inside the hole's area, so that the player can press only what is highlighted.
//
//   mask.Init();            // once, before use
//   mask.Play(&okButton);   // shows the mask, the hole over okButton's rectangle
//   mask.Play(nullptr);     // covers everything (the area is moved far away, to (1000, 1000))
//   mask.Close();           // hides it
//
// The hole follows the designer-set area rectangle (_targetArea), onto which Play copies the target's
// layout: a target that moves after Play needs another Play. Every frame, after the late handlers and
// before the UI is rebuilt, the hole's corners are measured again in the mask's local space, and the
// mesh is rebuilt only when a corner moved (by a squared distance of 1e-10 or more).
//
// Choices where the behaviour was ours to settle:
// - While the area's object is inactive the hole is closed, and touches inside the area are caught
//   too: what the player sees covered cannot be pressed through.
// - With no area rectangle set, Play logs "GuideMask.Play: no target area is set" and covers
//   everything; every touch is caught.
#include "host/Camera.h"
#include "host/Graphic.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/RaycastFilter.h"
#include "host/UIRect.h"

namespace Kestrel::Core::Runtime::Tutorial {

class GuideMask final : public host::Graphic, public host::RaycastFilter {
    HOST_COMPONENT(GuideMask)
public:
    static inline host::Ref<GuideMask> Self;

    GuideMask() { ReserveMesh(8, 24); }  // the cover: four bands of two triangles
    GuideMask(const GuideMask& other);

    void Init();
    void Play(host::UIRect* target);
    void Close();

    // False (the touch goes on to what lies beneath) inside the area rectangle; true elsewhere.
    bool IsRaycastLocationValid(const host::Vec2& sp, const host::Camera* eventCamera) const override;

    void SetTargetArea(host::UIRect* area) { _targetArea = area; }
    host::UIRect* TargetArea() const { return _targetArea.Get(); }
    // The hole's corners in the mask's local space, as last drawn.
    host::Vec2 TargetMin() const { return _targetMin; }
    host::Vec2 TargetMax() const { return _targetMax; }

    void VisitReferences(host::ReferenceVisitor& visit) override;

    // Measures the hole again; the frame does this after the late handlers.
    void RefreshView();

protected:
    void OnPopulateMesh(host::MeshBuilder& toFill) override;
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    host::Ref<host::UIRect> _target;
    host::Vec2 _targetMin{0.0f};
    host::Vec2 _targetMax{0.0f};
    host::Ref<host::UIRect> _targetArea;
    host::Ref<host::Camera> camera;
};

}  // namespace Kestrel::Core::Runtime::Tutorial
