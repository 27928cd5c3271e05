#pragma once
// The easing curves themselves, inline for the tween step's hot loop; everything else calls
// ApplyEase (Ease.h), which is this.
#include <tweeny/easing.h>

#include <cmath>

#include "host/Ease.h"

namespace host {

namespace detail::curves {
// The elastic curves in closed form over the whole of (0, 1): the library's versions snap to their
// end values from t = 0.999, a visible jump for InElastic. Period 0.3 (0.45 for InOut), a quarter
// period of phase, as the classic curves.
constexpr double kTwoPi = 6.283185307179586;
inline float ElasticIn(double t) {
    constexpr double p = 0.3, s = p / 4;
    const double u = t - 1;
    return static_cast<float>(-std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p));
}
inline float ElasticOut(double t) {
    constexpr double p = 0.3, s = p / 4;
    return static_cast<float>(std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1);
}
inline float ElasticInOut(double t) {
    constexpr double p = 0.3 * 1.5, s = p / 4;
    const double u = 2 * t - 1;
    if (u < 0) return static_cast<float>(-0.5 * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p));
    return static_cast<float>(0.5 * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / p) + 1);
}

template <class Curve>
inline float Run(const Curve& curve, float t) {
    return curve.template run<float>(t, 0.0f, 1.0f);
}

[[gnu::always_inline]] inline float EaseCurve(Ease ease, float t) {
    // The library's curves reach their ends only up to rounding (the exponential ones by 2^-10), so
    // the ends are pinned here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::Default:
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return ElasticIn(t);
        case Ease::OutElastic: return ElasticOut(t);
        case Ease::InOutElastic: return ElasticInOut(t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
    }
    return Run(E::quadraticOut, t);  // a number outside the enumeration (bad designer data)
}

}  // namespace detail::curves
}  // namespace host
