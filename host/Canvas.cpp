/*
 * Fits a canvas's root rectangle to its pixel area and enlists the canvas with the UI system while
 * it is live. PlaceRoot does the fitting, and Refresh follows it with an immediate layout. Coming
 * alive only marks the root as changed, which leaves the layout for later.
 */
#include "host/Canvas.h"

#include <algorithm>

#include "host/Host.h"
#include "host/Screen.h"
#include "host/UIRect.h"
#include "host/UISystem.h"

namespace host {

Canvas& Canvas::Create(Host& host, std::string name) {
    SceneObject& o = host.CreateObject(std::move(name));
    o.Add<UIRect>();
    Canvas& c = o.Add<Canvas>();
    c.Refresh();
    return c;
}

Rect Canvas::PixelRect() const {
    const Vec2 s = pixelSize_ ? *pixelSize_ : Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    return {0, 0, s.x, s.y};
}

void Canvas::Refresh() {
    if (UIRect* root = PlaceRoot()) root->LayoutTree();
}

UIRect* Canvas::PlaceRoot() {
    if (!Attached()) return nullptr;
    UIRect* root = Owner().Get<UIRect>();
    if (!root) return nullptr;
    // A zero, negative or NaN scale counts as 1. A 1920x1080 area at scale 2 gives a 960x540 root.
    const float scale = scaleFactor > 0 ? scaleFactor : 1.0f;
    const Rect px = PixelRect();
    const Vec2 centre(0.5f), size = px.Size() / scale;
    if (root->anchorMin_ != centre || root->anchorMax_ != centre || root->pivot_ != centre || root->sizeDelta_ != size)
        root->Changed();
    root->anchorMin_ = root->anchorMax_ = root->pivot_ = centre;
    root->sizeDelta_ = size;
    Transform& t = GetTransform();
    // Under a parent the transform is left alone; only the anchors, pivot and size are set.
    if (!t.Parent()) {
        t.SetLocalScale(Vec3(scale));
        t.SetLocalRotation(kIdentity);
        root->SetAnchoredPosition(px.Center());
    }
    return root;
}

// A canvas that comes alive has its whole tree laid out at the next pass.
void Canvas::OnSceneEnable() {
    UISystem& ui = Owner().GetHost().GetSystem<UISystem>();
    ui.Add(*this);
    if (UIRect* root = Owner().Get<UIRect>()) root->Changed();
}
void Canvas::OnSceneDisable() {
    if (auto* s = Owner().GetHost().FindSystem<UISystem>()) s->Remove(*this);
}

}  // namespace host
