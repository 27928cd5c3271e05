/*
 * Moves a transform to the position its base class computes, in the space chosen in SetInfo. Each
 * tick checks the target, runs the base step and then writes curVector3.
 */
#include "core/process/TransformInterpolateProcess.h"

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process {

void TransformInterpolateProcess::SetInfo(host::Ref<host::Transform> _transform, const host::Vec3& _fromPos,
                                          const host::Vec3& _toPos, float _duration, bool _isWorldInterpolate,
                                          float _delay, EaseCurve _easeCurve, CompletionCallback _onCompletedAction) {
    Vector3InterpolateProcess::SetInfo(_fromPos, _toPos, _duration, _delay, std::move(_easeCurve),
                                       std::move(_onCompletedAction));
    transform = std::move(_transform);
    isWorldInterpolate = _isWorldInterpolate;
}

void TransformInterpolateProcess::TimeUpdated() {
    // Tested before the base step, so a target that is gone ends the tick with no position
    // written.
    if (!transform) {
        host::Log::Error("TransformInterpolateProcess: the target is gone; the move is cancelled");
        Cancel();
        return;
    }
    // Has to run before the writes below, which take their position from curVector3.
    Vector3InterpolateProcess::TimeUpdated();
    // A local position is relative to the parent, so that move follows a parent in motion, while a
    // world move keeps to its fixed points.
    if (isWorldInterpolate)
        transform->SetPosition(curVector3);
    else
        transform->SetLocalPosition(curVector3);
}

}  // namespace Kestrel::Core::Runtime::Process
