#pragma once
// The UI of a host: its canvases, the rebuilding of graphics, and the pointer on the UI.
//
// Pointer (at the start of each frame, right after the input latch, so handlers and the game see the
// same answer all frame):
// - The hit is the topmost raycast target under the pointer: canvases in sortingOrder, then creation
//   order; within a canvas the hierarchy order, later siblings on top. Only graphics that are live,
//   raycast targets and accepted by their object's raycast filters count.
// - A tap is a press and a release whose hits lead to the same button (the button on the hit's object
//   or the nearest above it). It is delivered in the frame of the release; a button made
//   non-interactable or switched off in between gets nothing.
// - IsPointerOverUI: something takes the pointer where it is this frame.
//
// Before rendering (after the late handlers) every canvas is laid out and dirty graphics rebuilt.
// The pass does only what a change asks for, with the same result as laying out every canvas and
// looking at every graphic:
// - a rectangle that changed size, anchors or pivot (or a canvas root whose pixel size or scale
//   changed), was made, or has another parent since the last pass is laid out with those under it,
//   when it hangs from a live canvas; the live graphics among them are looked at;
// - a graphic marked dirty or shown is looked at;
// - a graphic looked at is rebuilt when it is dirty or its rectangle's size changed.
// A rectangle or graphic whose size is not a number is looked at every pass, as it never compares
// equal; a rectangle changed by a graphic's own rebuild code is seen by the next pass.
// A canvas placed under another object turns the pass back into laying out every canvas whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Math.h"
#include "host/Object.h"
#include "host/Rect.h"
#include "host/System.h"

namespace host {

class Button;
class Canvas;
class Graphic;
class SceneObject;
class Transform;
class UIRect;

class UISystem final : public System {
public:
    explicit UISystem(Host& host) : System(host) {}
    ~UISystem() override;
    int Order() const override { return -900; }  // after the input system
    void BeginFrame() override;
    void AfterLateUpdate() override;

    void Add(Canvas& c);
    void Remove(Canvas& c);
    void Add(Graphic& g);
    void Remove(Graphic& g);

    // The topmost raycast target at a screen point, or null.
    Graphic* Raycast(const Vec2& screenPoint) const;
    // Every raycast target at the point, topmost first.
    void RaycastAll(const Vec2& screenPoint, std::vector<Graphic*>& out) const;
    // The button a hit on this graphic goes to, or null.
    static Button* ButtonOf(Graphic& hit);

    bool IsPointerOverUI() const { return pointerOverUI_; }
    // On the current host; false when it has no UI.
    static bool PointerOverUI();

    // Lays out every canvas and rebuilds dirty graphics now.
    void Refresh();
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    // A rectangle to lay out (with those under it) at the next pass; a graphic to look at.
    void Relayout(UIRect& r);
    void Rebuild(Graphic& g);
    // A rectangle destroyed.
    void Forget(UIRect& r);

private:
    struct RectEntry {
        UIRect* rect;
        const Transform* transform;
        const Transform* parent;  // as of the last pass
    };
    const std::vector<Canvas*>& SortedCanvases() const;
    void Collect(const Transform& t, const Vec2& p, std::vector<Graphic*>& out) const;
    bool IsLive(const Canvas& c) const;
    // Takes in this host's new rectangles and marks those that have another parent.
    void ClaimAndCheckParents();
    // Whether the rectangle hangs from a live canvas, so the pass lays it out.
    bool UnderLiveCanvas(const UIRect& r) const;
    // Lays out r (when layOut) and those under it inside parent, marking their live graphics.
    void Walk(UIRect& r, const Rect& parent, bool layOut);

    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    std::vector<RectEntry> rects_;
    std::vector<UIRect*> relayout_;
    std::vector<Graphic*> rebuild_;
    uint64_t joined_ = 0;
    // Reused every frame so the pointer pass allocates nothing once warmed up.
    mutable std::vector<Canvas*> sorted_;
    mutable std::vector<Graphic*> hits_;
    // The live graphics by object, and by place among the object's components: the pointer pass
    // finds an object's graphics here rather than by looking through its components.
    struct Held {
        const SceneObject* owner;
        size_t index;
        Graphic* graphic;
    };
    mutable std::vector<Held> held_;
    mutable bool heldStale_ = false;
    std::vector<UIRect*> laying_;
    std::vector<UIRect*> unsettled_;
    std::vector<Graphic*> rebuilding_;
    Ref<Button> pressed_;
    bool pointerOverUI_ = false;
};

}  // namespace host
