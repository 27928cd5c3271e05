#pragma once
// Making tweens on the current host (see TweenSystem.h for how they run, Tween.h for the handle).
//
//   host::Tweens::LocalRotate(gate, {90, 0, 0}, 0.3f).WithEase(host::Ease::OutBack);
//   host::Tweens::Jump(bonus, end, 3.0f, 1, 1.5f).WhenComplete([this] { collider->SetEnabled(true); });
//
// Every tween eases with kDefaultEase (OutQuad) unless told otherwise. Positions are world positions
// unless the name says Local; scales are local scales. Rotations take Euler degrees and turn the
// shortest way from the rotation the target has when the tween starts.
#include <cstdint>
#include <span>

#include "host/Math.h"
#include "host/Tween.h"
#include "host/TweenSystem.h"

namespace host {

class Transform;

class Tweens {
public:
    static Tween Move(Transform& target, const Vec3& to, float duration);
    static Tween LocalMove(Transform& target, const Vec3& to, float duration);
    // One axis (0 x, 1 y, 2 z) of the position; the other two are left as they are each frame.
    static Tween MoveAxis(Transform& target, int32_t axis, float to, float duration);
    static Tween LocalMoveAxis(Transform& target, int32_t axis, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration) { return MoveAxis(target, 1, to, duration); }
    static Tween LocalMoveY(Transform& target, float to, float duration) {
        return LocalMoveAxis(target, 1, to, duration);
    }
    static Tween Rotate(Transform& target, const Vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration);
    static Tween Scale(Transform& target, const Vec3& to, float duration);
    static Tween ScaleAxis(Transform& target, int32_t axis, float to, float duration);
    static Tween ScaleX(Transform& target, float to, float duration) { return ScaleAxis(target, 0, to, duration); }
    // The alpha of anything with a colour: a `Color color` member, or Color()/SetColor(Color). Red,
    // green and blue are left as they are.
    template <class Graphic>
    static Tween Fade(Graphic& target, float alpha, float duration) {
        return FadeColor(target, &GetColorOf<Graphic>, &SetColorOf<Graphic>, alpha, duration);
    }
    static Tween FadeColor(Component& target, detail::GetColorFn get, detail::SetColorFn set, float alpha,
                           float duration);
    // Hops to a world position: the way is covered in jumps equal hops, each rising height above the
    // straight line between start and end at its middle; the ease applies to the way as a whole.
    static Tween Jump(Transform& target, const Vec3& to, float height, int32_t jumps, float duration,
                      bool snapping = false);
    // Follows a Catmull-Rom curve from the target's position through every point, at constant speed
    // (the curve is sampled resolution times between two points to measure it).
    static Tween Path(Transform& target, std::span<const Vec3> points, float duration, int32_t resolution = 10);
    // Does nothing for a while; useful for a delayed callback or inside a sequence.
    static Tween Delay(float seconds);

    static void SetCapacity(int32_t tweens, int32_t sequences);
    static void CancelAll();
    static TweenSystem& System();

private:
    template <class G>
    static Color GetColorOf(const Component& c) {
        const G& g = static_cast<const G&>(c);
        if constexpr (requires(const G& x) { x.color; })
            return g.color;
        else
            return g.Color();
    }
    template <class G>
    static void SetColorOf(Component& c, const Color& color) {
        G& g = static_cast<G&>(c);
        if constexpr (requires(G& x) { x.color = color; })
            g.color = color;
        else
            g.SetColor(color);
    }
};

}  // namespace host
