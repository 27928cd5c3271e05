/*
 * Evaluates an easing curve out of line, sparing callers the tweeny include.
 */
#include "host/Ease.h"

#include "host/EaseCurves.h"

namespace host {

float ApplyEase(Ease ease, float t) { return detail::curves::EaseCurve(ease, t); }

}  // namespace host
