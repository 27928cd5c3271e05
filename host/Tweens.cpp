/*
 * Builds each tween in two steps: a slot is taken from the current host's TweenSystem, then the
 * end value and settings are written into it. Start values are not read here, since the system
 * captures them when the tween first moves. The slot pointer points into a pool that can move as
 * it grows, so it has to be filled before another tween is made. Rarer settings go to side tables
 * under the same index as the slot.
 */
#include "host/Tweens.h"

#include <algorithm>

#include "host/Host.h"
#include "host/Log.h"
#include "host/Transform.h"

namespace host {

using detail::TweenKind;
using detail::TweenSlot;

namespace {
Tween Make(TweenKind kind, Component* target, float duration, TweenSlot*& slot) {
    return Tweens::System().Make(kind, target, duration, slot);
}
Vec4 ToVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
// Checks the range before narrowing, because 256 would turn into 0 as a byte and pass unnoticed. A
// bad axis is logged and the tween still runs, on x.
uint8_t Axis(int32_t axis, const char* what) {
    if (axis < 0 || axis > 2) {
        Log::Error(std::string(what) + ": axis " + std::to_string(axis) + " is not 0, 1 or 2; x is used");
        return 0;
    }
    return static_cast<uint8_t>(axis);
}
}  // namespace

// Looked up on each call, so a tween belongs to whichever host is current when it is made.
TweenSystem& Tweens::System() { return Host::Current().GetSystem<TweenSystem>(); }

void Tweens::SetCapacity(int32_t tweens, int32_t sequences) {
    // Clamped before the cast: -1 would otherwise become an enormous size_t.
    System().SetCapacity(static_cast<size_t>(std::max(0, tweens)), static_cast<size_t>(std::max(0, sequences)));
}

void Tweens::CancelAll() { System().CancelAll(); }

Tween Tweens::Move(Transform& target, const Vec3& to, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::Move, &target, duration, s);
    s->to = Vec4(to, 0.0f);
    return t;
}

Tween Tweens::LocalMove(Transform& target, const Vec3& to, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::LocalMove, &target, duration, s);
    s->to = Vec4(to, 0.0f);
    return t;
}

Tween Tweens::MoveAxis(Transform& target, int32_t axis, float to, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::MoveAxis, &target, duration, s);
    s->axis = Axis(axis, "Tweens.MoveAxis");
    // A single-axis end value sits in x whichever axis it is for: axis 1 with a target of 5 stores
    // axis = 1 and to.x = 5.
    s->to.x = to;
    return t;
}

Tween Tweens::LocalMoveAxis(Transform& target, int32_t axis, float to, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::LocalMoveAxis, &target, duration, s);
    s->axis = Axis(axis, "Tweens.LocalMoveAxis");
    s->to.x = to;
    return t;
}

Tween Tweens::Rotate(Transform& target, const Vec3& eulerDegrees, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::Rotate, &target, duration, s);
    // A quaternion keeps only the orientation, so {0, 360, 0} ends where {0, 0, 0} does and a full
    // turn cannot be asked for this way.
    s->to = ToVec4(FromEulerDegrees(eulerDegrees));
    return t;
}

Tween Tweens::LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::LocalRotate, &target, duration, s);
    s->to = ToVec4(FromEulerDegrees(eulerDegrees));
    return t;
}

Tween Tweens::Scale(Transform& target, const Vec3& to, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::Scale, &target, duration, s);
    s->to = Vec4(to, 0.0f);
    return t;
}

Tween Tweens::ScaleAxis(Transform& target, int32_t axis, float to, float duration) {
    TweenSlot* s;
    Tween t = Make(TweenKind::ScaleAxis, &target, duration, s);
    s->axis = Axis(axis, "Tweens.ScaleAxis");
    s->to.x = to;
    return t;
}

Tween Tweens::FadeColor(Component& target, detail::GetColorFn get, detail::SetColorFn set, float alpha,
                        float duration) {
    TweenSlot* s;
    TweenSystem& system = System();
    Tween t = system.Make(TweenKind::Fade, &target, duration, s);
    system.ExtraOf(t.index_).getColor = get;
    system.ExtraOf(t.index_).setColor = set;
    s->to.x = alpha;
    return t;
}

Tween Tweens::Jump(Transform& target, const Vec3& to, float height, int32_t jumps, float duration, bool snapping) {
    TweenSlot* s;
    Tween t = Make(TweenKind::Jump, &target, duration, s);
    s->to = Vec4(to, 0.0f);
    detail::TweenExtra& extra = Tweens::System().ExtraOf(t.index_);
    extra.height = height;
    // Zero or negative counts become one hop.
    extra.jumps = std::max(1, jumps);
    s->snapping = snapping;
    return t;
}

Tween Tweens::Path(Transform& target, std::span<const Vec3> points, float duration, int32_t resolution) {
    TweenSlot* s;
    TweenSystem& system = System();
    Tween t = system.Make(TweenKind::Path, &target, duration, s);
    system.ExtraOf(t.index_).resolution = std::max(1, resolution);
    auto& p = system.PathOf(t.index_);
    // Copied because the caller's points may be gone by the time the tween starts; assign also
    // replaces what an earlier path left in a reused slot.
    p.points.assign(points.begin(), points.end());
    // An empty path is still a tween with a handle.
    if (points.empty()) Log::Warning("Tweens.Path: no points; the target stays where it is");
    return t;
}

Tween Tweens::Delay(float seconds) {
    TweenSlot* s;
    // No target and no end value, so the slot needs no further filling.
    return Make(TweenKind::Delay, nullptr, seconds, s);
}

}  // namespace host
