#pragma once
// Easing curves of the tweens, in the classic order. Default (0) stands for the tweens' default
// curve, OutQuad: a tween made without an explicit ease decelerates into its end value.
//
// Every curve maps 0 to 0 and 1 to 1 exactly, so a finished tween lands on its end value to the bit;
// Elastic and Back leave [0, 1] in between (OutBack overshoots by about 10 % at t ≈ 0.57).
#include <cstdint>

namespace host {

enum class Ease : int32_t {
    Default = 0,
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
static_assert(static_cast<int32_t>(Ease::OutBack) == 27, "designer data stores eases by number");

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a linear fraction t; t outside [0, 1] is clamped.
float ApplyEase(Ease ease, float t);

}  // namespace host
