#pragma once
// What the two count-downs share: the numbers, the report of each value, and the once-a-second step
// of update time. They differ only in what a pause does, so each supplies Pause (and may guard
// Update) while the counting itself lives here once.
#include <cstdint>

#include "core/process/Process.h"
#include "host/Event.h"

namespace Kestrel::Core::Runtime::Process {

class CountDownBase : public Process {
public:
    CountDownBase() = default;
    CountDownBase(int32_t _startNumber, int32_t _endNumber);
    void SetInfo(int32_t _startNumber, int32_t _endNumber);

    // Steps once when a second of update time has gathered; the excess over the second is dropped,
    // so there is at most one step a tick. Standing on the end already (a count that starts there,
    // or one a catch-up brought there), the process finishes without going below it.
    void Update(float dt) override;
    void OnBegin() override;
    void OnTerminate() override;

    // Reports Current to TimeUpdateCallback.
    virtual void TimedUpdate();

    host::Event<int32_t> TimeUpdateCallback;
    int32_t Current = 0;

protected:
    int32_t startNumber = 0;
    int32_t endNumber = 0;
    // Whole seconds: the length of the last pause and the clock stamp at its start (0 when none is
    // open). Reset on every begin; only the clock-driven count-down uses them otherwise.
    int64_t pausedDuration = 0;
    uint64_t startPauseTime = 0;

private:
    float timer = 0;
};

}  // namespace Kestrel::Core::Runtime::Process
