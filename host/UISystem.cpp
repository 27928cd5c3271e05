#include "host/UISystem.h"

#include <algorithm>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Graphic.h"
#include "host/Host.h"
#include "host/InputSystem.h"
#include "host/Transform.h"
#include "host/UIRect.h"

namespace host {

UISystem::~UISystem() {
    for (const RectEntry& e : rects_) {
        e.rect->system_ = nullptr;
        e.rect->entry_ = UIRect::kNowhere;
        e.rect->queued_ = false;
    }
    for (Graphic* g : graphics_) {
        g->system_ = nullptr;
        g->queued_ = false;
    }
}

// The frame's working copies keep the room of the lists they copy, so a refresh never allocates.
void UISystem::Add(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
    sorted_.reserve(canvases_.capacity());
}
void UISystem::Remove(Canvas& c) { std::erase(canvases_, &c); }
bool UISystem::IsLive(const Canvas& c) const {
    return std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end();
}

// A graphic that comes alive is looked at in the next pass (it is dirty by then).
void UISystem::Add(Graphic& g) {
    if (g.system_ == this) return;
    graphics_.push_back(&g);
    rebuild_.reserve(graphics_.capacity());
    rebuilding_.reserve(graphics_.capacity());
    held_.reserve(graphics_.capacity());
    heldStale_ = true;
    g.system_ = this;
    g.joined_ = ++joined_;
    Rebuild(g);
}
void UISystem::Remove(Graphic& g) {
    if (g.system_ != this) return;
    std::erase(graphics_, &g);
    heldStale_ = true;
    if (g.queued_) std::erase(rebuild_, &g);
    g.system_ = nullptr;
    g.queued_ = false;
}

void UISystem::Relayout(UIRect& r) {
    if (r.queued_) return;
    r.queued_ = true;
    relayout_.push_back(&r);
}
void UISystem::Rebuild(Graphic& g) {
    if (g.queued_) return;
    g.queued_ = true;
    rebuild_.push_back(&g);
}
void UISystem::Forget(UIRect& r) {
    if (r.system_ != this) return;
    rects_[r.entry_] = rects_.back();
    rects_[r.entry_].rect->entry_ = r.entry_;
    rects_.pop_back();
    if (r.queued_) std::erase(relayout_, &r);
    r.system_ = nullptr;
    r.entry_ = UIRect::kNowhere;
    r.queued_ = false;
}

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

// Depth first in hierarchy order, which is drawing order: what comes later is on top. An object's
// graphics are its live ones, in the order of its components.
void UISystem::Collect(const Transform& t, const Vec2& p, std::vector<Graphic*>& out) const {
    const SceneObject& o = t.Owner();
    if (!o.ActiveInHierarchy()) return;
    auto held = std::lower_bound(held_.begin(), held_.end(), &o, [](const Held& h, const SceneObject* x) { return h.owner < x; });
    for (; held != held_.end() && held->owner == &o; ++held) {
        Graphic* g = held->graphic;
        if (g->raycastTarget && g->ActiveAndEnabled() && g->Raycast(p, nullptr)) out.push_back(g);
    }
    for (const Transform* child : t.Children()) Collect(*child, p, out);
}

void UISystem::RaycastAll(const Vec2& screenPoint, std::vector<Graphic*>& out) const {
    if (heldStale_) {
        held_.clear();
        for (Graphic* g : graphics_) {
            const auto& components = g->Owner().Components();
            size_t index = 0;
            while (index < components.size() && components[index].get() != g) ++index;
            held_.push_back({&g->Owner(), index, g});
        }
        std::sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) {
            return a.owner != b.owner ? a.owner < b.owner : a.index < b.index;
        });
        heldStale_ = false;
    }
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

void UISystem::ClaimAndCheckParents() {
    std::vector<UIRect*>& unclaimed = UIRect::Unclaimed();
    for (size_t i = 0; i < unclaimed.size();) {
        UIRect* r = unclaimed[i];
        if (!r->Attached() || &r->Owner().GetHost() != &host_) {
            ++i;
            continue;
        }
        unclaimed[i] = unclaimed.back();
        unclaimed[i]->unclaimed_ = static_cast<uint32_t>(i);
        unclaimed.pop_back();
        r->unclaimed_ = UIRect::kNowhere;
        if (r->Owner().IsTemplate()) continue;  // never laid out nor drawn
        r->system_ = this;
        r->entry_ = static_cast<uint32_t>(rects_.size());
        rects_.push_back({r, &r->GetTransform(), r->GetTransform().Parent()});
        relayout_.reserve(rects_.capacity());
        laying_.reserve(rects_.capacity());
        Relayout(*r);
    }
    // A rectangle moved to another parent may now sit in a rectangle of another size, or under a
    // canvas it was not under.
    for (RectEntry& e : rects_) {
        const Transform* parent = e.transform->Parent();
        if (parent == e.parent) continue;
        e.parent = parent;
        Relayout(*e.rect);
    }
}

bool UISystem::UnderLiveCanvas(const UIRect& r) const {
    for (const UIRect* x = &r; x; x = x->ParentRect())
        for (const auto& c : x->Owner().Components())
            if (const auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && IsLive(*canvas)) return true;
    return false;
}

namespace {
bool NotANumber(const Vec2& v) { return v.x != v.x || v.y != v.y; }
}  // namespace

void UISystem::Walk(UIRect& r, const Rect& parent, bool layOut) {
    const Rect mine = layOut ? r.LayOutWithin(parent) : r.LocalRectWithin(parent);
    if (layOut && NotANumber(r.reference_)) unsettled_.push_back(&r);
    for (const auto& c : r.Owner().Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->system_ == this) Rebuild(*g);
    for (Transform* child : r.GetTransform().Children())
        if (UIRect* below = child->Owner().Get<UIRect>()) {
            below->queued_ = false;  // laid out here, with the same canvas above it
            Walk(*below, mine, layOut);
        }
}

void UISystem::Refresh() {
    ClaimAndCheckParents();
    const std::vector<Canvas*>& canvases = SortedCanvases();
    bool nested = false;
    for (const Canvas* c : canvases) nested = nested || (c->Attached() && c->GetTransform().Parent());
    if (nested) {
        // A canvas inside another object may sit in another canvas's tree, where each lays out what
        // the other placed: the whole of every canvas is laid out in canvas order, and every graphic
        // looked at, as the pass has always done.
        for (Canvas* c : canvases) host_.Guard(c, [&] { c->Refresh(); });
        for (Graphic* g : graphics_) Rebuild(*g);
    } else {
        for (Canvas* c : canvases) host_.Guard(c, [&] { c->PlaceRoot(); });
    }

    // A rectangle's place depends on its own values and the sizes above it, never on where the
    // others were placed, so the marked ones are laid out in any order.
    laying_.swap(relayout_);
    for (UIRect* r : laying_) {
        if (!r->queued_) continue;  // laid out already, under a rectangle above it
        r->queued_ = false;
        if (r->Owner().Get<UIRect>() != r) continue;  // a second rectangle on an object is never laid out
        Walk(*r, r->ParentLocalRect(), UnderLiveCanvas(*r));
    }
    laying_.clear();
    for (UIRect* r : unsettled_) Relayout(*r);
    unsettled_.clear();

    // In the order the graphics came alive. A rebuild runs the graphic's own code, which could switch
    // graphics on or off, or mark others: those wait for the next pass.
    rebuilding_.swap(rebuild_);
    std::sort(rebuilding_.begin(), rebuilding_.end(), [](const Graphic* a, const Graphic* b) { return a->joined_ < b->joined_; });
    for (Graphic* g : rebuilding_) g->queued_ = false;
    for (Graphic* g : rebuilding_) {
        if (g->system_ != this) continue;  // switched off by a rebuild before it
        host_.Guard(g, [&] { g->RebuildIfDirty(); });
        if (NotANumber(g->builtSize_)) Rebuild(*g);
    }
    rebuilding_.clear();
}

void UISystem::AfterLateUpdate() { Refresh(); }

bool UISystem::PointerOverUI() {
    Host* h = Host::CurrentOrNull();
    const UISystem* s = h ? h->FindSystem<UISystem>() : nullptr;
    return s && s->IsPointerOverUI();
}

}  // namespace host
