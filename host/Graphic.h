#pragma once
// Something drawn on a UI canvas over its object's rectangle (UIRect): an image, a text label, or a
// graphic with a mesh of its own. A custom-mesh graphic derives from Graphic and overrides
// OnPopulateMesh; the mesh is rebuilt before rendering whenever it has been marked dirty or its
// rectangle has changed size, never otherwise. The UI system looks only at graphics marked dirty,
// shown, or under a rectangle that changed.
//
// raycastTarget: the graphic takes the pointer (and hides what lies beneath it from the pointer).
#include <cstdint>

#include "host/Component.h"
#include "host/MeshBuilder.h"
#include "host/Math.h"

namespace host {

class Camera;
class UIRect;
class UISystem;

class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;

    UIRect* Rect() const;
    // Inside its rectangle, and every raycast filter on its object agrees.
    bool Raycast(const Vec2& screenPoint, const Camera* eventCamera) const;

    // Marks layout, vertices and material for rebuilding (all the same to this host: the mesh).
    void SetAllDirty() { MarkDirty(); }
    void SetVerticesDirty() { MarkDirty(); }
    bool IsDirty() const { return dirty_; }
    // Rebuilds the mesh now if it is dirty; the UI system calls this before rendering.
    void RebuildIfDirty();
    const MeshBuilder& Mesh() const { return mesh_; }
    uint64_t RebuildCount() const { return rebuilds_; }

protected:
    // A graphic has room for a quad from the start: its first mesh, built when it is first shown
    // (perhaps in the middle of play), allocates nothing. A larger mesh reserves its own (ReserveMesh).
    Graphic() { ReserveMesh(4, 6); }
    Graphic(const Graphic& other) : Component(other), color(other.color), raycastTarget(other.raycastTarget) {
        ReserveMesh(other.mesh_.Vertices().capacity(), other.mesh_.Indices().capacity());
    }
    void ReserveMesh(size_t vertices, size_t indices) { mesh_.Reserve(vertices, indices); }

    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(MeshBuilder& toFill);

    // A graphic that overrides these calls them: they enter it in the UI system, which rebuilds and
    // hit-tests only the graphics it holds.
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class UISystem;
    void MarkDirty();

    MeshBuilder mesh_;
    Vec2 builtSize_{-1.0f};
    uint64_t rebuilds_ = 0;
    // Kept by the UI system while the graphic is live: when it joined (the order graphics are
    // rebuilt in) and whether it waits to be looked at in the next pass.
    mutable UIRect* rect_ = nullptr;
    UISystem* system_ = nullptr;
    uint64_t joined_ = 0;
    bool queued_ = false;
    bool dirty_ = true;
};

}  // namespace host
