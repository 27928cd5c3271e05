/*
 * Applies the base's interpolated vector to a target's local scale, leaving delay, easing and
 * completion to the base.
 */
#include "core/process/TransformScaleProcess.h"

namespace Kestrel::Core::Runtime::Process {

void TransformScaleProcess::SetInfo(host::Ref<host::Transform> _transform, const host::Vec3& _fromScale,
                                    const host::Vec3& _toScale, float _duration, float _delay, EaseCurve _easeCurve,
                                    CompletionCallback _onCompletedAction) {
    Vector3InterpolateProcess::SetInfo(_fromScale, _toScale, _duration, _delay, std::move(_easeCurve),
                                       std::move(_onCompletedAction));
    transform = std::move(_transform);
}

void TransformScaleProcess::TimeUpdated() {
    if (!transform) {
        Cancel();
        return;
    }
    // The base computes curVector3 for this tick first; writing the scale before it would apply
    // the previous tick's value.
    Vector3InterpolateProcess::TimeUpdated();
    transform->SetLocalScale(curVector3);
}

}  // namespace Kestrel::Core::Runtime::Process
