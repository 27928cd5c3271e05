#pragma once
// Moves a target's world or local position from one point to another over a duration (see
// Vector3InterpolateProcess for the delay, the curve and reuse).
//
// A target that is gone when the process ticks (an empty reference, or an object the host has
// destroyed) cancels the process with an error line: nothing is written, the completion callback is
// not called and the chain does not start.
#include "core/process/Vector3InterpolateProcess.h"
#include "host/Transform.h"

namespace Kestrel::Core::Runtime::Process {

class TransformInterpolateProcess : public Vector3InterpolateProcess {
public:
    using Vector3InterpolateProcess::SetInfo;
    void SetInfo(host::Ref<host::Transform> _transform, const host::Vec3& _fromPos, const host::Vec3& _toPos,
                 float _duration, bool _isWorldInterpolate, float _delay, EaseCurve _easeCurve,
                 CompletionCallback _onCompletedAction);

    void TimeUpdated() override;

protected:
    host::Ref<host::Transform> transform;

private:
    bool isWorldInterpolate = false;
};

}  // namespace Kestrel::Core::Runtime::Process
