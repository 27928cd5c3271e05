#pragma once
// Scales a target (its local scale) from one value to another over a duration (see
// Vector3InterpolateProcess for the delay, the curve and reuse). A target that is gone when the
// process ticks cancels it: nothing is written, no completion callback, no chained process.
#include "core/process/Vector3InterpolateProcess.h"
#include "host/Transform.h"

namespace Kestrel::Core::Runtime::Process {

class TransformScaleProcess : public Vector3InterpolateProcess {
public:
    using Vector3InterpolateProcess::SetInfo;
    void SetInfo(host::Ref<host::Transform> _transform, const host::Vec3& _fromScale, const host::Vec3& _toScale,
                 float _duration, float _delay, EaseCurve _easeCurve, CompletionCallback _onCompletedAction);

    void TimeUpdated() override;

protected:
    host::Ref<host::Transform> transform;
};

}  // namespace Kestrel::Core::Runtime::Process
