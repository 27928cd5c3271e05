#pragma once
// A timeline of tweens (see TweenSystem.h). Append places a tween (or another sequence) after
// everything already on the timeline, AppendPause leaves a gap, Join starts a tween together with the
// one appended last. The sequence owns what it holds: a tween appended to it no longer runs on its
// own, and ends with the sequence. Build a sequence in the frame it is made.
#include <cstdint>
#include <functional>

#include "host/Tween.h"

namespace host {

class Sequence {
public:
    Sequence() = default;
    // A new, empty sequence on the current host's tween system.
    static Sequence Create();

    Sequence& Append(Tween tween);
    Sequence& Append(Sequence sequence);
    Sequence& AppendPause(float seconds);
    Sequence& Join(Tween tween);
    // Called once when everything on the timeline has ended.
    Sequence& WhenComplete(std::function<void()> callback);
    Sequence& UseUnscaledTime(bool unscaled = true);

    void Cancel(bool complete = false);
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    float TotalDuration() const;

private:
    friend class TweenSystem;
    Sequence(TweenSystem* system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace host
