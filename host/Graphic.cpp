/*
 * Turns a graphic's rectangle and colour into a mesh and answers pointer hits against that
 * rectangle. Enabling marks the graphic dirty and enters it in the UI system. From then on
 * MarkDirty asks that system for a rebuild, and RebuildIfDirty refills the mesh.
 */
#include "host/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Host.h"
#include "host/RaycastFilter.h"
#include "host/UIRect.h"
#include "host/UISystem.h"

namespace host {

Color32 Color32::From(const Color& c) {
    // Clamped before the cast, so 1.2 gives 255 instead of wrapping; 0.5 gives 127.5, rounded to
    // 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Found once: an object's first rectangle stays its first while it lives.
UIRect* Graphic::Rect() const {
    if (!rect_ && Attached()) rect_ = Owner().Get<UIRect>();
    return rect_;
}

bool Graphic::Raycast(const Vec2& screenPoint, const Camera* eventCamera) const {
    const UIRect* r = Rect();
    if (!r || !UIRect::ContainsScreenPoint(*r, screenPoint, eventCamera)) return false;
    // Only enabled filters on this same object are asked, and one refusal is enough.
    for (const auto& c : Owner().Components()) {
        if (!c->ActiveAndEnabled()) continue;
        if (const auto* f = dynamic_cast<const RaycastFilter*>(c.get()))
            if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    return true;
}

void Graphic::MarkDirty() {
    dirty_ = true;
    // Outside the UI system only the flag is kept; queued_ spares a second request while one
    // waits.
    if (system_ && !queued_) system_->Rebuild(*this);
}

void Graphic::RebuildIfDirty() {
    const UIRect* r = Rect();
    const Vec2 size = r ? r->Size() : Vec2(0.0f);
    if (!dirty_ && size == builtSize_) return;
    // Cleared before the fill, so a MarkDirty made inside OnPopulateMesh still counts for the next
    // call.
    dirty_ = false;
    builtSize_ = size;
    ++rebuilds_;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
}

void Graphic::OnPopulateMesh(MeshBuilder& toFill) {
    const UIRect* r = Rect();
    if (!r) return;
    const host::Rect lr = r->LocalRect();
    const Color32 c = Color32::From(color);
    toFill.AddVertex({lr.x, lr.y, 0}, c, {0, 0, 0, 0});
    toFill.AddVertex({lr.x, lr.y + lr.height, 0}, c, {0, 1, 0, 0});
    toFill.AddVertex({lr.x + lr.width, lr.y + lr.height, 0}, c, {1, 1, 0, 0});
    toFill.AddVertex({lr.x + lr.width, lr.y, 0}, c, {1, 0, 0, 0});
    // Both triangles run clockwise with y up and share the diagonal from vertex 0 to 2.
    toFill.AddTriangle(0, 1, 2);
    toFill.AddTriangle(2, 3, 0);
}

void Graphic::OnSceneEnable() {
    dirty_ = true;
    Owner().GetHost().GetSystem<UISystem>().Add(*this);
}
void Graphic::OnSceneDisable() {
    // Host::DestroyNow also comes through here for a live graphic, before its memory is freed.
    if (auto* s = Owner().GetHost().FindSystem<UISystem>()) s->Remove(*this);
}

}  // namespace host
