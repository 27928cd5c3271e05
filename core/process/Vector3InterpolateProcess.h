#pragma once
// A reusable process that drives a 3-vector from one value to another over a duration, after an
// optional delay and through an optional easing curve.
//
// The delay ends in the first tick that reaches it; that tick's excess is dropped and nothing is
// written in it. The delay is armed only by SetInfo, so launching the same object again without a new
// SetInfo runs at once. The value is not clamped: a curve that overshoots moves past the end.
// Termination writes the end of the curve and then calls the completion callback, unless the
// process was cancelled on the way (its target gone).
//
// Reuse: SetInfo (which also drops the chain of the previous use), then launch again. Taken from a
// MemoryPool, an object goes back to it when the last shared owner lets go if it is wrapped with a
// deleter that frees it into the pool.
#include "core/containers/IPoolable.h"
#include "core/process/Process.h"
#include "core/process/ProcessSupport.h"
#include "host/Math.h"

namespace Kestrel::Core::Runtime::Process {

class Vector3InterpolateProcess : public Process, public Pool::IPoolable {
public:
    Vector3InterpolateProcess() = default;

    void Update(float dt) override;
    void Pause(bool) override {}
    void OnBegin() override;
    void OnTerminate() override;

    // Rewinds the time.
    void Reset() override;
    virtual void SetInfo(const host::Vec3& _fromVector3, const host::Vec3& _toVector3, float _duration, float _delay,
                         EaseCurve _easeCurve, CompletionCallback _onCompletedAction);
    virtual void TimeUpdated();

protected:
    float t() const { return t_; }

    host::Vec3 fromVector3{0.0f};
    host::Vec3 toVector3{0.0f};
    float duration = 0;
    float delay = 0;
    bool isDelaying = false;
    CompletionCallback onCompletedAction;
    EaseCurve easeCurve;
    // The value of the last tick.
    host::Vec3 curVector3{0.0f};

private:
    float t_ = 0;
};

}  // namespace Kestrel::Core::Runtime::Process
