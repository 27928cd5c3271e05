#pragma once
// Runs the tweens and sequences of a host (made through Tweens.h and Sequence::Create).
//
// Timing: tweens advance once a frame in the host's AfterRoutines step (after the routines, before
// the late handlers), with the frame's scaled delta unless set to unscaled time. A tween made during
// a frame first moves in the next frame's step, so like a routine's wait it ends in the first frame in
// which its delay plus duration has passed since it was made. Its start value is read when it first
// moves (after its delay, or when its sequence reaches it), so a tween appended after another starts
// from where that one left its target.
//
// Targets: a tween holds its target as a host reference. When the target is destroyed the tween ends
// at its next step without touching it (a warning is logged, the completion callback is not called);
// in a sequence that step is skipped and the sequence goes on. Inactive targets keep tweening.
//
// Memory: tweens and sequences live in flat pools that grow on demand; SetCapacity reserves room up
// front, and freed slots are reused, so steady play allocates nothing. Completion callbacks run after
// all tweens of the step have been advanced, in the order the tweens completed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Ease.h"
#include "host/Math.h"
#include "host/System.h"
#include "host/Tween.h"
#include "host/Sequence.h"

namespace host {

class Component;

namespace detail {

enum class TweenKind : uint8_t {
    Delay, Move, LocalMove, MoveAxis, LocalMoveAxis, Rotate, LocalRotate, Scale, ScaleAxis, Fade, Jump, Path,
};

using GetColorFn = Color (*)(const Component&);
using SetColorFn = void (*)(Component&, const Color&);

// Kept small: the step walks every running tween once a frame.
struct TweenSlot {
    Component* target = nullptr;
    uint32_t targetSlot = 0, targetGeneration = 0;
    // Start and end: a position or scale in xyz, a rotation as a quaternion (x, y, z, w), an alpha
    // or a single axis in x.
    Vec4 from{0.0f}, to{0.0f};
    double elapsed = 0;
    // Seconds, each a float's value; held wide so the step reckons with them as they are.
    double delay = 0, duration = 0;
    uint32_t generation = 0;
    int32_t owner = -1;  // sequence slot, or -1 on its own
    uint32_t rootPos = 0;
    int32_t stamp = 0;   // frame in which it was made (low bits are enough to tell this frame)
    Ease ease = Ease::Default;
    TweenKind kind = TweenKind::Delay;
    // The step's common case: a started local move or scale, live, not cancelled and not snapping
    // (kFastMove, kFastScale); kNotFast for every other tween.
    uint8_t fast = 0;
    bool unscaled = false;
    uint8_t axis : 2 = 0;
    bool live : 1 = false, started : 1 = false, snapping : 1 = false, cancelled : 1 = false;
};
// 96 bytes: the step finds a slot with a shift, and reads fewer lines.
static_assert(sizeof(TweenSlot) == 96);
inline constexpr uint8_t kNotFast = 0, kFastMove = 1, kFastScale = 2;

// What only some kinds need, kept apart from the hot slots.
struct TweenExtra {
    GetColorFn getColor = nullptr;
    SetColorFn setColor = nullptr;
    int32_t resolution = 10;
    float height = 0;  // jump height
    int32_t jumps = 1;
};

struct PathData {
    std::vector<Vec3> points;     // the way points handed in
    std::vector<Vec3> samples;    // the curve, resolution samples a segment, start and end included
    std::vector<float> distance;  // arc length from the start to each sample
};

struct SequenceStep {
    uint32_t index = 0;
    uint32_t generation = 0;
    float start = 0;
    bool isSequence = false;
    bool done = false;
};

struct SequenceSlot {
    std::vector<SequenceStep> steps;
    std::function<void()> onComplete;
    double elapsed = 0;
    float end = 0;        // where the next Append goes
    float lastStart = 0;  // where a Join goes
    uint32_t generation = 0;
    int32_t stamp = 0;
    int32_t owner = -1;
    uint32_t rootPos = 0;
    bool live = false, unscaled = false, cancelled = false;
};

}  // namespace detail

class TweenSystem final : public System {
public:
    explicit TweenSystem(Host& host);

    void AfterRoutines(float dt) override;

    // Reserves room so that up to this many tweens and sequences run without allocating.
    void SetCapacity(size_t tweens, size_t sequences);
    size_t TweenCapacity() const { return tweens_.capacity(); }
    size_t SequenceCapacity() const { return sequences_.capacity(); }
    // Tweens and sequences alive (on their own or inside a sequence).
    size_t RunningTweenCount() const { return tweens_.size() - freeTweens_.size(); }
    size_t RunningSequenceCount() const { return sequences_.size() - freeSequences_.size(); }
    void CancelAll();

    // Used by Tweens.h: a new tween in a free slot, running on its own.
    Tween Make(detail::TweenKind kind, Component* target, float duration, detail::TweenSlot*& slot);
    Sequence MakeSequence();
    detail::PathData& PathOf(uint32_t index) { return paths_[index]; }
    detail::TweenExtra& ExtraOf(uint32_t index) { return extras_[index]; }

private:
    friend class Tween;
    friend class Sequence;
    enum class Outcome { Running, Completed, Ended };

    detail::TweenSlot* Find(const Tween& t);
    const detail::TweenSlot* Find(const Tween& t) const;
    detail::SequenceSlot* Find(const Sequence& s);
    const detail::SequenceSlot* Find(const Sequence& s) const;

    Outcome SeekTween(uint32_t index, double time, const uint32_t* generations);
    // Which common case of the step a tween is (detail::kFast...), from its kind and settings.
    uint8_t FastCase(const detail::TweenSlot& s) const;
    Outcome SeekSequence(uint32_t index, double time);
    void Capture(detail::TweenSlot& s, uint32_t index);
    void Apply(detail::TweenSlot& s, uint32_t index, float eased, bool end);
    void BuildPath(detail::TweenSlot& s, uint32_t index);
    float SequenceLength(uint32_t index) const;

    void Adopt(uint32_t sequence, bool isSequence, uint32_t index, float start);
    void Lengthen(uint32_t sequence);
    void DetachRootTween(uint32_t index);
    void DetachRootSequence(uint32_t index);
    void ReleaseTween(uint32_t index);
    void ReleaseSequence(uint32_t index);
    // target: whose object a throwing callback is reported on (a tween's target, a sequence's first).
    void Queue(std::function<void()>& callback, const detail::TweenSlot* target);
    const detail::TweenSlot* FirstTarget(uint32_t sequence) const;
    void Flush();
    void CancelTween(uint32_t index, bool complete);
    void CancelSequence(uint32_t index, bool complete);

    std::vector<detail::TweenSlot> tweens_;
    std::vector<std::function<void()>> tweenCallbacks_;
    std::vector<detail::PathData> paths_;
    std::vector<detail::TweenExtra> extras_;
    // The target object's name, for the warning when it is destroyed under the tween; assigned in
    // place, so a reused slot allocates nothing once its string is long enough.
    std::vector<std::string> targetNames_;
    std::vector<uint32_t> freeTweens_;
    std::vector<uint32_t> rootTweens_;

    std::vector<detail::SequenceSlot> sequences_;
    std::vector<uint32_t> freeSequences_;
    std::vector<uint32_t> rootSequences_;

    struct PendingCallback {
        std::function<void()> callback;
        const Component* target = nullptr;  // checked against the generation before it is named
        uint32_t targetSlot = 0, targetGeneration = 0;
    };
    std::vector<PendingCallback> pending_;
    bool flushing_ = false;
    bool clockWentBack_ = false;  // a step was given a negative delta (never by the host)
};

}  // namespace host
