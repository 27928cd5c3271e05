#include "host/UISystem.h"

#include <algorithm>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Graphic.h"
#include "host/Host.h"
#include "host/InputSystem.h"

namespace host {

// The frame's working copies keep the room of the lists they copy, so a refresh never allocates.
void UISystem::Add(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
    sorted_.reserve(canvases_.capacity());
}
void UISystem::Remove(Canvas& c) { std::erase(canvases_, &c); }
void UISystem::Add(Graphic& g) {
    if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end()) graphics_.push_back(&g);
    rebuilding_.reserve(graphics_.capacity());
}
void UISystem::Remove(Graphic& g) { std::erase(graphics_, &g); }

const std::vector<Canvas*>& UISystem::SortedCanvases() const {
    std::vector<Canvas*>& out = sorted_;
    out.assign(canvases_.begin(), canvases_.end());
    // Instance ids are unique, so the key is a total order and the sort needs no stable pass (whose
    // scratch buffer would cost a heap allocation every frame).
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->Owner().InstanceId() < b->Owner().InstanceId();
    });
    return out;
}

namespace {
// Depth first in hierarchy order, which is drawing order: what comes later is on top.
void Collect(const Transform& t, const Vec2& p, std::vector<Graphic*>& out) {
    const SceneObject& o = t.Owner();
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->ActiveAndEnabled() && g->Raycast(p, nullptr)) out.push_back(g);
    }
    for (const Transform* child : t.Children()) Collect(*child, p, out);
}
}  // namespace

void UISystem::RaycastAll(const Vec2& screenPoint, std::vector<Graphic*>& out) const {
    out.clear();
    for (Canvas* c : SortedCanvases()) Collect(c->GetTransform(), screenPoint, out);
    std::reverse(out.begin(), out.end());
}

Graphic* UISystem::Raycast(const Vec2& screenPoint) const {
    RaycastAll(screenPoint, hits_);
    return hits_.empty() ? nullptr : hits_.front();
}

Button* UISystem::ButtonOf(Graphic& hit) { return hit.Owner().GetInParent<Button>(); }

void UISystem::BeginFrame() {
    const InputSystem* input = host_.FindSystem<InputSystem>();
    if (!input || canvases_.empty()) {
        pointerOverUI_ = false;
        pressed_ = nullptr;
        return;
    }
    Graphic* hit = Raycast(input->PointerPosition());
    pointerOverUI_ = hit != nullptr;
    Button* button = hit ? ButtonOf(*hit) : nullptr;
    if (input->PointerPressed()) pressed_ = button;
    if (!input->PointerReleased()) return;
    Button* pressed = pressed_.Get();
    pressed_ = nullptr;
    if (!pressed || pressed != button || !button->interactable || !button->ActiveAndEnabled()) return;
    host_.Guard(button, [&] { button->onTap.Raise(); });
}

void UISystem::Refresh() {
    for (Canvas* c : SortedCanvases()) host_.Guard(c, [&] { c->Refresh(); });
    // A rebuild runs the graphic's own code, which could switch graphics on or off: walk a copy.
    rebuilding_.assign(graphics_.begin(), graphics_.end());
    for (Graphic* g : rebuilding_)
        if (std::find(graphics_.begin(), graphics_.end(), g) != graphics_.end())
            host_.Guard(g, [&] { g->RebuildIfDirty(); });
}

void UISystem::AfterLateUpdate() { Refresh(); }

bool UISystem::PointerOverUI() {
    Host* h = Host::CurrentOrNull();
    const UISystem* s = h ? h->FindSystem<UISystem>() : nullptr;
    return s && s->IsPointerOverUI();
}

}  // namespace host
