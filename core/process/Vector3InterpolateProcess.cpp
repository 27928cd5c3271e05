/*
 * Turns t() and the duration into a portion, bends it through the curve if one is set, and blends
 * the end vectors by it.
 */
#include "core/process/Vector3InterpolateProcess.h"

namespace Kestrel::Core::Runtime::Process {

void Vector3InterpolateProcess::SetInfo(const host::Vec3& _fromVector3, const host::Vec3& _toVector3, float _duration,
                                        float _delay, EaseCurve _easeCurve, CompletionCallback _onCompletedAction) {
    fromVector3 = _fromVector3;
    toVector3 = _toVector3;
    easeCurve = std::move(_easeCurve);
    SetRun(_duration, _delay, std::move(_onCompletedAction));
}

void Vector3InterpolateProcess::TimeUpdated() {
    float p = detail::Portion(t(), duration);
    if (easeCurve) p = easeCurve(p);
    // From x 0 to x 10, p = 0.5 gives 5 and p = 1.2 gives 12.
    curVector3 = fromVector3 + (toVector3 - fromVector3) * p;
}

}  // namespace Kestrel::Core::Runtime::Process
