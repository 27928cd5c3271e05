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
#include <cstddef>
#include <vector>

#include "host/Math.h"
#include "host/Object.h"
#include "host/System.h"

namespace host {

class Button;
class Canvas;
class Graphic;

class UISystem final : public System {
public:
    explicit UISystem(Host& host) : System(host) {}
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

private:
    const std::vector<Canvas*>& SortedCanvases() const;

    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    // Reused every frame so the pointer pass allocates nothing once warmed up.
    mutable std::vector<Canvas*> sorted_;
    mutable std::vector<Graphic*> hits_;
    std::vector<Graphic*> rebuilding_;
    Ref<Button> pressed_;
    bool pointerOverUI_ = false;
};

}  // namespace host
