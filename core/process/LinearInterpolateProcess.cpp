/*
 * Steps Current by speed times dt, testing the distance before the step, so a start already within
 * epsilon terminates without moving.
 */
#include "core/process/LinearInterpolateProcess.h"

#include <cmath>

namespace Kestrel::Core::Runtime::Process {

LinearInterpolateProcess::LinearInterpolateProcess(float start, float end, float speed, float _epsilon)
    : Current(start), start(start), end(end), speed(speed), epsilon(_epsilon) {}

void LinearInterpolateProcess::Update(float dt) {
    // From 0 to 1 at speed 1 with epsilon 0.1 and dt 0.25, four ticks report 0.25 to 1 and the
    // fifth terminates.
    if (std::fabs(Current - end) > epsilon) {
        Current += speed * dt;
        TimedUpdate();
    } else {
        Terminate();
    }
}

void LinearInterpolateProcess::OnTerminate() {
    Current = end;
    TimedUpdate();
}

void LinearInterpolateProcess::TimedUpdate() {
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(Current);
}

}  // namespace Kestrel::Core::Runtime::Process
