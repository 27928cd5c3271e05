#pragma once
// A handle to a running tween (see TweenSystem.h for how tweens run). Copies are cheap and all refer
// to the same tween; a handle whose tween has ended, or that was never set, does nothing and reports
// not running. Configure a tween in the frame it is made: it first moves in the next tween step.
#include <cstdint>
#include <functional>

#include "host/Ease.h"

namespace host {

class TweenSystem;
class Sequence;

class Tween {
public:
    Tween() = default;

    Tween& WithEase(Ease ease);
    // Seconds to wait before moving; the start value is read when the wait is over.
    Tween& WithDelay(float seconds);
    // Called once when the tween reaches its end; not called when it is cancelled or its target dies.
    Tween& WhenComplete(std::function<void()> callback);
    // Advance with the frame's unscaled delta (menus that animate while the game is paused).
    Tween& UseUnscaledTime(bool unscaled = true);
    // Rounds every written component to a whole number.
    Tween& WithSnapping(bool snapping = true);

    // Ends the tween where it is; with complete, it first jumps to its end value and calls its
    // completion callback.
    void Cancel(bool complete = false);
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    // Delay plus duration, in seconds; 0 for an ended tween.
    float TotalDuration() const;

private:
    friend class TweenSystem;
    friend class Sequence;
    friend class Tweens;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace host
