/*
 * Adds up time until the duration is reached, then leaves the last TimeUpdated() to OnTerminate().
 */
#include "core/process/TimedProcess.h"

#include "core/process/ProcessSupport.h"

namespace Kestrel::Core::Runtime::Process {

TimedProcess::TimedProcess(float duration) : duration(duration) {}

void TimedProcess::Update(float dt) {
    t_ += dt;
    if (t_ >= duration) {
        Terminate();
        return;
    }
    TimeUpdated();
}

void TimedProcess::OnTerminate() {
    // Cuts off the overshoot: with a duration of 1 and ticks of 0.3, t_ reaches about 1.2 and is
    // set back to 1.
    t_ = duration;
    TimeUpdated();
}

float TimedProcess::TimePortion() const { return detail::Portion(t_, duration); }

}  // namespace Kestrel::Core::Runtime::Process
