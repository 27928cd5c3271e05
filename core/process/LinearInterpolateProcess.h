#pragma once
// Moves a value at a constant speed until it comes within epsilon of the end, reporting each value.
//
// The value that enters the stopping band is reported in that tick and the process terminates in the
// next; termination puts the value exactly on the end and reports it last. The speed is taken as
// given: it must point towards the end and move at most twice epsilon per tick, or the value jumps
// the band and runs on.
#include <functional>

#include "core/process/Process.h"
#include "host/Event.h"

namespace Kestrel::Core::Runtime::Process {

class LinearInterpolateProcess : public Process {
public:
    using OnTimeUpdate = std::function<void(float _current)>;

    LinearInterpolateProcess(float start, float end, float speed, float _epsilon);

    void Update(float dt) override;
    void Pause(bool) override {}
    void OnBegin() override {}
    void OnTerminate() override;

    // Reports Current to TimeUpdateCallback.
    virtual void TimedUpdate();

    host::Event<float> TimeUpdateCallback;
    float Current;

protected:
    float start;
    float end;
    // Units per second, signed.
    float speed;
    float epsilon;
};

}  // namespace Kestrel::Core::Runtime::Process
