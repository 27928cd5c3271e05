#pragma once
// A reusable process that drives a 3-vector from one value to another over a duration, after an
// optional delay (the run is DelayedRunProcess's) and through an optional easing curve. The value is
// not clamped: a curve that overshoots moves past the end.
//
// Reuse: SetInfo (which also drops the chain of the previous use), then launch again. Taken from a
// MemoryPool, an object goes back to it when the last shared owner lets go if it is wrapped with a
// deleter that frees it into the pool.
#include "core/process/DelayedRunProcess.h"
#include "host/Math.h"

namespace Kestrel::Core::Runtime::Process {

class Vector3InterpolateProcess : public DelayedRunProcess {
public:
    Vector3InterpolateProcess() = default;

    virtual void SetInfo(const host::Vec3& _fromVector3, const host::Vec3& _toVector3, float _duration, float _delay,
                         EaseCurve _easeCurve, CompletionCallback _onCompletedAction);
    void TimeUpdated() override;

protected:
    host::Vec3 fromVector3{0.0f};
    host::Vec3 toVector3{0.0f};
    EaseCurve easeCurve;
    // The value of the last tick.
    host::Vec3 curVector3{0.0f};
};

}  // namespace Kestrel::Core::Runtime::Process
