#pragma once
// A process that runs for a fixed duration and calls TimeUpdated() on every tick before the end.
// Reaching the duration terminates it without a tick; its termination sets the time to the duration
// and ticks once more, so the end value is applied by the manager's termination. Time is not rewound
// on begin: launching a finished one again ends it in its first tick, with the end value.
#include "core/process/Process.h"

namespace Kestrel::Core::Runtime::Process {

class TimedProcess : public Process {
public:
    explicit TimedProcess(float duration);

    void Update(float dt) override;
    void Pause(bool) override {}
    void OnBegin() override {}
    void OnTerminate() override;

    virtual void TimeUpdated() {}

protected:
    // Seconds run so far.
    float t() const { return t_; }
    // t / duration; 1 when the duration is not positive.
    float TimePortion() const;

    const float duration;

private:
    float t_ = 0;
};

}  // namespace Kestrel::Core::Runtime::Process
