/*
 * Creates canvases and fits the root rectangle to the pixel area before laying out the tree below
 * it. Refresh needs a UIRect on the same object, which is why Create adds one first; without it
 * nothing is laid out.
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
    if (!Attached()) return;
    UIRect* root = Owner().Get<UIRect>();
    if (!root) return;
    const float scale = scaleFactor > 0 ? scaleFactor : 1.0f;
    const Rect px = PixelRect();
    root->anchorMin_ = root->anchorMax_ = root->pivot_ = Vec2(0.5f);
    // 1920 pixels at scale 2 make a root 960 units wide, which the transform's scale turns back
    // into 1920.
    root->sizeDelta_ = px.Size() / scale;
    Transform& t = GetTransform();
    // Under a parent, the canvas keeps the placement it has; only a root is moved.
    if (!t.Parent()) {
        t.SetLocalScale(Vec3(scale));
        t.SetLocalRotation(kIdentity);
        root->SetAnchoredPosition(px.Center());
    }
    root->LayoutTree();
}

void Canvas::OnSceneEnable() { Owner().GetHost().GetSystem<UISystem>().Add(*this); }
void Canvas::OnSceneDisable() {
    if (auto* s = Owner().GetHost().FindSystem<UISystem>()) s->Remove(*this);
}

}  // namespace host
