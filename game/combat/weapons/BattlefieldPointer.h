#pragma once
// The pointer as the weapons see it. A press that lands on the UI (a weapon bar button, a screen's
// button) belongs to the UI until it is released: the weapons neither fire nor slash with it, even
// when the tap itself equips a new weapon or the finger then drags onto the field.
//
// The state is latched once a frame, right after the host's input (or on first use in a frame, so a
// system created in the middle of a frame still judges that frame's press).
#include <functional>

#include "host/Math.h"
#include "host/System.h"

class BattlefieldPointer final : public host::System {
public:
    explicit BattlefieldPointer(host::Host& host) : host::System(host) {}
    int Order() const override { return -900; }  // after the host's input latch (-1000)
    void BeginFrame() override { Latch(); }

    // Answers whether a screen point (pixels, y up) is over a UI element that takes the pointer.
    // Unset: the host's UI answers (any raycast target of its canvases).
    std::function<bool(const host::Vec2&)> overUI;

    // Of the current host; false without one.
    static bool Pressed();
    static bool Held();
    static bool Released();  // every release, so a weapon always drops its attack
    static host::Vec2 Position();
    static BattlefieldPointer* Current();

    bool PressOverUI() { Latch(); return pressOverUI_; }

private:
    void Latch();
    int64_t latchedFrame_ = -1;
    bool pressOverUI_ = false;
};
