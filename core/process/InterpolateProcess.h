#pragma once
// A timed process whose value runs in a straight line from a start to an end value, not clamped.
#include "core/process/TimedProcess.h"

namespace Kestrel::Core::Runtime::Process {

class InterpolateProcess : public TimedProcess {
public:
    InterpolateProcess(float duration, float startValue, float endValue);

    float CurrentValue() const { return startValue + difference * TimePortion(); }

protected:
    const float startValue;
    // End minus start.
    const float difference;
};

}  // namespace Kestrel::Core::Runtime::Process
