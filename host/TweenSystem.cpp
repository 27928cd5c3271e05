#include "host/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/EaseCurves.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Transform.h"

namespace host {

using detail::SequenceSlot;
using detail::SequenceStep;
using detail::TweenKind;
using detail::TweenExtra;
using detail::TweenSlot;

namespace {
// Sums of frame steps land on a duration only up to rounding (10 x 0.1 s against 1 s); a tween
// counts as finished this little before its exact end, as routine waits do.
constexpr double kTimeSlack = 1e-6;

using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(Vec4) == sizeof(Lanes));

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vec3 Snap(const Vec3& v) { return Vec3(std::round(v.x), std::round(v.y), std::round(v.z)); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Gives the curve between p1 and p2 only: u = 0 yields p1 and u = 1 yields p2. The outer points p0
// and p3 merely shape the tangents, which is why neighbouring segments join smoothly.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}
}  // namespace

TweenSystem::TweenSystem(Host& host) : System(host) { SetCapacity(200, 50); }

// reserve never shrinks, so a smaller later call leaves the room as it is. pending_ gets the sum
// because tweens and sequences can both queue a callback in the same step.
void TweenSystem::SetCapacity(size_t tweens, size_t sequences) {
    tweens_.reserve(tweens);
    tweenCallbacks_.reserve(tweens);
    paths_.reserve(tweens);
    extras_.reserve(tweens);
    freeTweens_.reserve(tweens);
    rootTweens_.reserve(tweens);
    sequences_.reserve(sequences);
    freeSequences_.reserve(sequences);
    rootSequences_.reserve(sequences);
    pending_.reserve(tweens + sequences);
}

// --- making -------------------------------------------------------------------------------------

Tween TweenSystem::Make(TweenKind kind, Component* target, float duration, TweenSlot*& slot) {
    uint32_t i;
    if (!freeTweens_.empty()) {
        i = freeTweens_.back();
        freeTweens_.pop_back();
    } else {
        i = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
        tweenCallbacks_.emplace_back();
        paths_.emplace_back();
        extras_.emplace_back();
        targetNames_.emplace_back();
    }
    // The parallel vectors grow together, so one index addresses the slot, callback, path, extras
    // and name of a tween.
    TweenSlot& s = tweens_[i];
    // The generation must survive the reset. If a slot was freed going from 3 to 4 and restarted
    // at 0, old handles could in time match a new tween.
    const uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    s.live = true;
    s.kind = kind;
    s.target = target;
    if (target) {
        // Slot and generation are copied so that later steps can tell whether the target lives
        // without dereferencing it.
        s.targetSlot = target->Slot();
        s.targetGeneration = target->Generation();
        targetNames_[i].assign(target->Name());
    } else {
        targetNames_[i].clear();
    }
    // Bad durations become 0, which makes the tween finish on its first seek after the delay.
    s.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    s.stamp = static_cast<int32_t>(host_.FrameCount());
    extras_[i] = detail::TweenExtra{};
    s.rootPos = static_cast<uint32_t>(rootTweens_.size());
    rootTweens_.push_back(i);
    // This points into tweens_, so it holds only until another Make grows the pool; fill the slot
    // in before making the next tween.
    slot = &s;
    return Tween(this, i, generation);
}

Sequence TweenSystem::MakeSequence() {
    uint32_t i;
    if (!freeSequences_.empty()) {
        i = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        i = static_cast<uint32_t>(sequences_.size());
        sequences_.emplace_back();
    }
    // Reset field by field rather than by assigning a fresh slot, so the generation carries on and
    // the step vector keeps its storage.
    SequenceSlot& s = sequences_[i];
    s.steps.clear();  // keeps its room for the next use
    s.onComplete = nullptr;
    s.elapsed = 0;
    s.end = s.lastStart = 0;
    s.stamp = static_cast<int32_t>(host_.FrameCount());
    s.owner = -1;
    s.live = true;
    s.unscaled = s.cancelled = false;
    s.rootPos = static_cast<uint32_t>(rootSequences_.size());
    rootSequences_.push_back(i);
    return Sequence(this, i, s.generation);
}

// Index and generation must both match a live slot. The returned pointer must not be kept across a
// call that can grow the pool.
TweenSlot* TweenSystem::Find(const Tween& t) {
    if (t.system_ != this || t.index_ >= tweens_.size()) return nullptr;
    TweenSlot& s = tweens_[t.index_];
    return s.live && s.generation == t.generation_ ? &s : nullptr;
}
// The cast is sound because the non-const overload only reads.
const TweenSlot* TweenSystem::Find(const Tween& t) const { return const_cast<TweenSystem*>(this)->Find(t); }
SequenceSlot* TweenSystem::Find(const Sequence& q) {
    if (q.system_ != this || q.index_ >= sequences_.size()) return nullptr;
    SequenceSlot& s = sequences_[q.index_];
    return s.live && s.generation == q.generation_ ? &s : nullptr;
}
const SequenceSlot* TweenSystem::Find(const Sequence& q) const {
    return const_cast<TweenSystem*>(this)->Find(q);
}

// --- sequences ----------------------------------------------------------------------------------

float TweenSystem::SequenceLength(uint32_t index) const { return sequences_[index].end; }

void TweenSystem::Adopt(uint32_t q, bool isSequence, uint32_t index, float start) {
    float length;
    if (isSequence) {
        DetachRootSequence(index);
        sequences_[index].owner = static_cast<int32_t>(q);
        length = SequenceLength(index);
    } else {
        DetachRootTween(index);
        tweens_[index].owner = static_cast<int32_t>(q);
        length = static_cast<float>(tweens_[index].delay) + static_cast<float>(tweens_[index].duration);
    }
    SequenceSlot& s = sequences_[q];
    SequenceStep step;
    step.index = index;
    step.generation = isSequence ? sequences_[index].generation : tweens_[index].generation;
    step.start = start;
    step.isSequence = isSequence;
    s.steps.push_back(step);
    s.lastStart = start;
    s.end = std::max(s.end, start + length);
    Lengthen(q);
}

// Climbs the owner chain after q has grown. If q starts at 2 in its parent and its end goes from 1
// to 3, the parent's end goes from 3 to 5. Ends are only ever raised here, never lowered.
void TweenSystem::Lengthen(uint32_t q) {
    // A sequence inside others lengthens them too.
    for (int32_t child = static_cast<int32_t>(q), up = sequences_[q].owner; up >= 0;
         child = up, up = sequences_[up].owner) {
        SequenceSlot& parent = sequences_[up];
        for (const SequenceStep& st : parent.steps)
            if (st.isSequence && st.index == static_cast<uint32_t>(child))
                parent.end = std::max(parent.end, st.start + sequences_[child].end);
    }
}

// Constant-time removal: the last root fills the gap and its rootPos is updated. From roots {4, 7,
// 9}, detaching 4 leaves {9, 7} with 9 at position 0. If the tween is itself the last root, it is
// copied onto itself and popped. Root order is therefore not kept.
void TweenSystem::DetachRootTween(uint32_t index) {
    TweenSlot& s = tweens_[index];
    if (s.owner >= 0) return;
    const uint32_t pos = s.rootPos;
    rootTweens_[pos] = rootTweens_.back();
    tweens_[rootTweens_[pos]].rootPos = pos;
    rootTweens_.pop_back();
}

void TweenSystem::DetachRootSequence(uint32_t index) {
    SequenceSlot& s = sequences_[index];
    if (s.owner >= 0) return;
    const uint32_t pos = s.rootPos;
    rootSequences_[pos] = rootSequences_.back();
    sequences_[rootSequences_[pos]].rootPos = pos;
    rootSequences_.pop_back();
}

void TweenSystem::ReleaseTween(uint32_t index) {
    TweenSlot& s = tweens_[index];
    if (!s.live) return;
    DetachRootTween(index);
    s.live = false;
    s.fast = detail::kNotFast;
    s.target = nullptr;
    ++s.generation;
    tweenCallbacks_[index] = nullptr;
    freeTweens_.push_back(index);
}

// Frees the sequence and, recursively, what it owns. Children have an owner, so their own detach
// does nothing and the root lists are changed only for the outermost sequence.
void TweenSystem::ReleaseSequence(uint32_t index) {
    SequenceSlot& s = sequences_[index];
    if (!s.live) return;
    DetachRootSequence(index);
    s.live = false;
    ++s.generation;
    s.onComplete = nullptr;
    for (size_t k = 0; k < sequences_[index].steps.size(); ++k) {
        // A copy of the step, so the recursion works from values and not from a reference into the
        // pool.
        const SequenceStep st = sequences_[index].steps[k];
        if (st.isSequence) {
            if (sequences_[st.index].generation == st.generation) ReleaseSequence(st.index);
        } else if (tweens_[st.index].generation == st.generation) {
            ReleaseTween(st.index);
        }
    }
    // Cleared only after the children have been released, as the steps are the only record of
    // them.
    sequences_[index].steps.clear();
    freeSequences_.push_back(index);
}

// --- advancing ----------------------------------------------------------------------------------

void TweenSystem::Capture(TweenSlot& s, uint32_t index) {
    // Only the transform kinds hold a transform; the cast is made where one is used.
    auto tr = [&]() -> Transform& { return *static_cast<Transform*>(s.target); };
    // Packs w last, matching the slot layout; the Quat constructor in Apply takes w first.
    auto quat = [](const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); };
    switch (s.kind) {
        case TweenKind::Delay: break;
        case TweenKind::Move:
        case TweenKind::Jump: s.from = Vec4(tr().Position(), 0.0f); break;
        case TweenKind::LocalMove: s.from = Vec4(tr().LocalPosition(), 0.0f); break;
        case TweenKind::MoveAxis: s.from.x = tr().Position()[s.axis]; break;
        case TweenKind::LocalMoveAxis: s.from.x = tr().LocalPosition()[s.axis]; break;
        case TweenKind::Rotate: s.from = quat(tr().Rotation()); break;
        case TweenKind::LocalRotate: s.from = quat(tr().LocalRotation()); break;
        case TweenKind::Scale: s.from = Vec4(tr().LocalScale(), 0.0f); break;
        case TweenKind::ScaleAxis: s.from.x = tr().LocalScale()[s.axis]; break;
        case TweenKind::Fade: s.from.x = extras_[index].getColor(*s.target).a; break;
        case TweenKind::Path:
            // BuildPath takes its first point from s.from, so this assignment has to come before
            // it.
            s.from = Vec4(tr().Position(), 0.0f);
            BuildPath(s, index);
            break;
    }
}

// Samples the curve into points and running lengths. Three way points at resolution 10 give 31
// samples: the start plus 10 for each segment. With no way points only the start is stored, a case
// Apply handles separately.
void TweenSystem::BuildPath(TweenSlot& s, uint32_t index) {
    detail::PathData& p = paths_[index];
    p.samples.clear();
    p.distance.clear();
    // The curve runs from where the target is through every way point; the ends are doubled so the
    // first and last segments have a neighbour to aim by.
    const size_t n = p.points.size() + 1;
    const Vec3 start(s.from);
    auto at = [&](ptrdiff_t k) -> const Vec3& {
        // Clamping does the doubling: at(-1) is the start again, and at(n) is the last way point.
        // The index is signed so that -1 can be expressed.
        k = std::clamp<ptrdiff_t>(k, 0, static_cast<ptrdiff_t>(n) - 1);
        return k == 0 ? start : p.points[static_cast<size_t>(k) - 1];
    };
    // At least one sample a segment; with exactly one, the path is straight lines between way
    // points.
    const int32_t res = std::max(1, extras_[index].resolution);
    p.samples.push_back(start);
    p.distance.push_back(0.0f);
    for (size_t seg = 0; seg + 1 < n; ++seg) {
        const auto k = static_cast<ptrdiff_t>(seg);
        for (int32_t j = 1; j <= res; ++j) {
            // The last sample of a segment is its way point itself, not the curve's rounding of it.
            const Vec3 q = j == res ? at(k + 1) : CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2),
                                                               static_cast<float>(j) / static_cast<float>(res));
            // Measured before the push, while samples.back() is still the previous point.
            p.distance.push_back(p.distance.back() + glm::length(q - p.samples.back()));
            p.samples.push_back(q);
        }
    }
}

void TweenSystem::Apply(TweenSlot& s, uint32_t index, float e, bool end) {
    // Only the transform kinds hold a transform; the cast is made where one is used.
    auto tr = [&]() -> Transform& { return *static_cast<Transform*>(s.target); };
    auto snap = [&](const Vec3& v) { return s.snapping ? Snap(v) : v; };
    auto snap1 = [&](float v) { return s.snapping ? std::round(v) : v; };
    auto vec = [&]() { return end ? Vec3(s.to) : Lerp(Vec3(s.from), Vec3(s.to), e); };
    auto one = [&]() { return snap1(end ? s.to.x : Lerp(s.from.x, s.to.x, e)); };
    auto rot = [&]() {
        const Quat a(s.from.w, s.from.x, s.from.y, s.from.z), b(s.to.w, s.to.x, s.to.y, s.to.z);
        return end ? b : glm::slerp(a, b, e);
    };
    switch (s.kind) {
        case TweenKind::Delay: break;
        case TweenKind::Move: tr().SetPosition(snap(vec())); break;
        case TweenKind::LocalMove: tr().SetLocalPosition(snap(vec())); break;
        case TweenKind::MoveAxis: {
            Vec3 v = tr().Position();
            v[s.axis] = one();
            tr().SetPosition(v);
            break;
        }
        case TweenKind::LocalMoveAxis: {
            Vec3 v = tr().LocalPosition();
            v[s.axis] = one();
            tr().SetLocalPosition(v);
            break;
        }
        case TweenKind::Rotate: tr().SetRotation(rot()); break;
        case TweenKind::LocalRotate: tr().SetLocalRotation(rot()); break;
        case TweenKind::Scale: tr().SetLocalScale(snap(vec())); break;
        case TweenKind::ScaleAxis: {
            Vec3 v = tr().LocalScale();
            v[s.axis] = one();
            tr().SetLocalScale(v);
            break;
        }
        case TweenKind::Fade: {
            const TweenExtra& x = extras_[index];
            Color c = x.getColor(*s.target);
            c.a = end ? s.to.x : Lerp(s.from.x, s.to.x, e);
            x.setColor(*s.target, c);
            break;
        }
        case TweenKind::Jump: {
            if (end) {
                tr().SetPosition(snap(Vec3(s.to)));
                break;
            }
            Vec3 v = vec();
            // Each hop is a parabola over its share of the way: 0 at its ends, height at its middle.
            const float hops = e * static_cast<float>(std::max(1, extras_[index].jumps));
            const float u = hops - std::floor(hops);
            v.y += extras_[index].height * 4.0f * u * (1.0f - u);
            tr().SetPosition(snap(v));
            break;
        }
        case TweenKind::Path: {
            const detail::PathData& p = paths_[index];
            if (end || p.samples.size() < 2) {
                tr().SetPosition(snap(p.samples.back()));
                break;
            }
            // Constant speed along the curve: the eased fraction is a fraction of its length.
            const float d = std::clamp(e, 0.0f, 1.0f) * p.distance.back();
            const auto it = std::upper_bound(p.distance.begin(), p.distance.end(), d);
            const size_t k = std::clamp<size_t>(static_cast<size_t>(it - p.distance.begin()), 1, p.samples.size() - 1);
            const float span = p.distance[k] - p.distance[k - 1];
            const float f = span > 0 ? (d - p.distance[k - 1]) / span : 1.0f;
            tr().SetPosition(snap(Lerp(p.samples[k - 1], p.samples[k], f)));
            break;
        }
    }
}

uint8_t TweenSystem::FastCase(const TweenSlot& s) const {
    // Once a clock has gone back, a started tween may be inside its delay again: no common case.
    if (clockWentBack_ || !s.live || !s.started || s.cancelled || s.snapping) return detail::kNotFast;
    return s.kind == TweenKind::LocalMove ? detail::kFastMove : s.kind == TweenKind::Scale ? detail::kFastScale : detail::kNotFast;
}

TweenSystem::Outcome TweenSystem::SeekTween(uint32_t index, double time, const uint32_t* generations) {
    TweenSlot& s = tweens_[index];
    if (!s.live || s.cancelled) return Outcome::Ended;
    if (time + kTimeSlack < s.delay) return Outcome::Running;
    if (s.kind != TweenKind::Delay && generations[s.targetSlot] != s.targetGeneration) {
        Log::Warning("A tween's target \"" + targetNames_[index] + "\" was destroyed; the tween ends without touching it");
        return Outcome::Ended;
    }
    if (!s.started) {
        s.started = true;
        s.fast = FastCase(s);
        Capture(s, index);
    }
    const double run = time - s.delay;
    const bool finished = run + kTimeSlack >= s.duration;
    Apply(s, index, finished ? 1.0f : ApplyEase(s.ease, static_cast<float>(run / s.duration)), finished);
    return finished ? Outcome::Completed : Outcome::Running;
}

// Brings each unfinished step to the given time, counted from the sequence's own start. At time 2,
// a step starting at 1.5 is sought to 0.5. Children use this time alone; their own elapsed and
// unscaled fields play no part.
TweenSystem::Outcome TweenSystem::SeekSequence(uint32_t index, double time) {
    if (!sequences_[index].live || sequences_[index].cancelled) return Outcome::Ended;
    bool allDone = true;
    // Steps are visited by index: the slot's step list stays put, but nothing here may hold a
    // reference into sequences_ across a nested seek.
    for (size_t k = 0; k < sequences_[index].steps.size(); ++k) {
        SequenceStep& st = sequences_[index].steps[k];
        // A finished step is not written again, so a later step on the same target is not
        // overruled by it.
        if (st.done) continue;
        if (time + kTimeSlack < st.start) {
            allDone = false;
            continue;
        }
        const uint32_t child = st.index;
        const bool isSeq = st.isSequence;
        const Outcome r = isSeq ? SeekSequence(child, time - st.start) : SeekTween(child, time - st.start, detail::Registry::generations().data());
        if (r == Outcome::Running) {
            allDone = false;
            continue;
        }
        // Looked up again by index after the nested seek. An Ended step is marked done too, which
        // lets the sequence go on past a cancelled tween or a destroyed target.
        sequences_[index].steps[k].done = true;
        if (r == Outcome::Completed) {
            if (isSeq)
                Queue(sequences_[child].onComplete, FirstTarget(child));
            else
                Queue(tweenCallbacks_[child], &tweens_[child]);
        }
    }
    // Both conditions are needed: if the last step was cancelled early, the sequence still waits
    // for its full end. An empty sequence whose end is 0 completes on its first seek.
    if (allDone && time + kTimeSlack >= sequences_[index].end) return Outcome::Completed;
    return Outcome::Running;
}

void TweenSystem::AfterRoutines(float dt) {
    const auto frame = static_cast<int32_t>(host_.FrameCount());
    const float unscaled = host_.UnscaledDeltaTime();
    const uint32_t* generations = detail::Registry::generations().data();
    // What a tween's clock advances by, scaled (0) or unscaled (1).
    const double advance[2] = {dt, unscaled};
    // While no clock has gone back, a started tween is past its delay for good.
    if ((dt < 0.0f || unscaled < 0.0f) && !clockWentBack_) {
        clockWentBack_ = true;
        for (TweenSlot& s : tweens_) s.fast = detail::kNotFast;
    }
    // Nothing below calls game code (callbacks are queued), so the pools cannot move meanwhile;
    // the root list changes only where a tween ends.
    TweenSlot* const slots = tweens_.data();
    const uint32_t* roots = rootTweens_.data();
    size_t count = rootTweens_.size();
    for (size_t k = 0; k < count;) {
        const uint32_t i = roots[k];
        TweenSlot& s = slots[i];
        if (s.stamp == frame) {
            ++k;
            continue;
        }
        s.elapsed += advance[s.unscaled];
        // The common case, inline: a local move or a scale that has started and does not finish in
        // this step. It computes what SeekTween and Apply would, in the same order, so values are the
        // same to the bit; anything else (a delay still running, a first step, the last step, a dead
        // target, other kinds) is left to SeekTween.
        if (s.fast != detail::kNotFast && generations[s.targetSlot] == s.targetGeneration) {
            const double run = s.elapsed - s.delay;
            if (run + kTimeSlack < s.duration) {
                const float e = detail::curves::EaseCurve(s.ease, static_cast<float>(run / s.duration));
                // Lerp on all four lanes at once: each lane is the same single-precision subtract,
                // multiply and add as the one-component Lerp, so the value is the same to the bit.
                Lanes from, to;
                std::memcpy(&from, &s.from, sizeof from);
                std::memcpy(&to, &s.to, sizeof to);
                const Lanes t = {e, e, e, e};
                const Lanes v = from + (to - from) * t;
                struct alignas(16) {
                    Vec3 xyz;
                    float w;
                } value;
                std::memcpy(&value, &v, sizeof value);
                auto& target = *static_cast<Transform*>(s.target);
                if (s.fast == detail::kFastMove)
                    target.SetLocalPosition(value.xyz);
                else
                    target.SetLocalScale(value.xyz);
                ++k;
                continue;
            }
        }
        const Outcome r = SeekTween(i, s.elapsed, generations);
        if (r != Outcome::Running) {
            if (r == Outcome::Completed) Queue(tweenCallbacks_[i], &tweens_[i]);
            ReleaseTween(i);  // swaps another root into position k
        } else {
            ++k;
        }
        roots = rootTweens_.data();
        count = rootTweens_.size();
    }
    for (size_t k = 0; k < rootSequences_.size();) {
        const uint32_t i = rootSequences_[k];
        SequenceSlot& s = sequences_[i];
        if (s.stamp == frame) {
            ++k;
            continue;
        }
        s.elapsed += s.unscaled ? unscaled : dt;
        const Outcome r = SeekSequence(i, s.elapsed);
        if (r == Outcome::Running) {
            ++k;
            continue;
        }
        if (r == Outcome::Completed) Queue(sequences_[i].onComplete, FirstTarget(i));
        ReleaseSequence(i);
    }
    Flush();
}

// --- callbacks and cancelling -------------------------------------------------------------------

void TweenSystem::Queue(std::function<void()>& callback, const TweenSlot* target) {
    // The callback is moved out of its slot, so it can run at most once. Target, slot and
    // generation are copied because the tween is usually released before Flush runs.
    if (!callback) return;
    PendingCallback p{std::move(callback)};
    if (target && target->target) {
        p.target = target->target;
        p.targetSlot = target->targetSlot;
        p.targetGeneration = target->targetGeneration;
    }
    pending_.push_back(std::move(p));
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    callback = nullptr;
}

// Depth-first search in step order, skipping steps whose slot has been reused. The result is null
// when no step has a target, and otherwise points into tweens_, so use it at once.
const TweenSlot* TweenSystem::FirstTarget(uint32_t sequence) const {
    for (const SequenceStep& st : sequences_[sequence].steps) {
        if ((st.isSequence ? sequences_[st.index].generation : tweens_[st.index].generation) != st.generation) continue;
        const TweenSlot* t = st.isSequence ? FirstTarget(st.index) : &tweens_[st.index];
        if (t && t->target) return t;
    }
    return nullptr;
}

void TweenSystem::Flush() {
    // A callback that cancels something comes back here; the nested call returns and the outer
    // loop picks up the newly queued entries.
    if (flushing_) return;
    flushing_ = true;
    // A callback may make, cancel or complete tweens, which can queue more callbacks: run until none.
    for (size_t k = 0; k < pending_.size(); ++k) {
        // Moved out first, since the callback may queue more and so reallocate pending_ while it
        // runs.
        PendingCallback p = std::move(pending_[k]);
        try {
            p.callback();
        } catch (...) {
            // Named only while the target lives: an earlier callback may have destroyed it.
            const bool alive = p.target && detail::Registry::generations()[p.targetSlot] == p.targetGeneration;
            // The exception is reported and the loop continues, so one throwing callback does not
            // hold up the rest.
            Host::ReportException(alive ? p.target : nullptr, std::current_exception());
        }
    }
    pending_.clear();
    flushing_ = false;
}

void TweenSystem::CancelTween(uint32_t index, bool complete) {
    TweenSlot& s = tweens_[index];
    if (complete && SeekTween(index, s.delay + s.duration + 1.0, detail::Registry::generations().data()) == Outcome::Completed)
        Queue(tweenCallbacks_[index], &tweens_[index]);
    if (tweens_[index].owner >= 0) {
        // Its sequence skips it from now on and frees it with itself.
        tweens_[index].cancelled = true;
        tweens_[index].fast = detail::kNotFast;
        tweenCallbacks_[index] = nullptr;
    } else {
        ReleaseTween(index);
    }
    Flush();
}

// With complete, the remaining steps jump to their ends in list order and queue their callbacks
// ahead of the sequence's own. A nested sequence keeps its slot until its owner is released,
// because the owner's step still refers to it.
void TweenSystem::CancelSequence(uint32_t index, bool complete) {
    if (complete && SeekSequence(index, static_cast<double>(sequences_[index].end) + 1.0) == Outcome::Completed)
        Queue(sequences_[index].onComplete, FirstTarget(index));
    if (sequences_[index].owner >= 0) {
        sequences_[index].cancelled = true;
        sequences_[index].onComplete = nullptr;
    } else {
        ReleaseSequence(index);
    }
    Flush();
}

// Each release removes the last root, so both loops end. Owned tweens and sequences go with their
// root. No completion callback is queued for what is released here.
void TweenSystem::CancelAll() {
    while (!rootSequences_.empty()) ReleaseSequence(rootSequences_.back());
    while (!rootTweens_.empty()) ReleaseTween(rootTweens_.back());
}

}  // namespace host
