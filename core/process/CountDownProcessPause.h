#pragma once
// Counts an integer down by one each second of update time, like CountDownProcess, but without the
// clock catch-up: a pause flag halts the count instead, on iOS only, where the game keeps receiving
// frames while it is paused. Elsewhere the flag is stored and the count runs on.
#include <cstdint>
#include <functional>

#include "core/process/Process.h"
#include "host/Event.h"

namespace Kestrel::Core::Runtime::Process {

class CountDownProcessPause : public Process {
public:
    using OnTimeUpdate = std::function<void(int32_t _current)>;

    CountDownProcessPause() = default;
    CountDownProcessPause(int32_t _startNumber, int32_t _endNumber);
    void SetInfo(int32_t _startNumber, int32_t _endNumber);

    void Update(float dt) override;
    // Only stores the flag; no clock is read.
    void Pause(bool isPause) override;
    void OnBegin() override;
    void OnTerminate() override;

    // Reports Current to TimeUpdateCallback.
    virtual void TimedUpdate();

    host::Event<int32_t> TimeUpdateCallback;
    int32_t Current = 0;

protected:
    int32_t startNumber = 0;
    int32_t endNumber = 0;

private:
    float timer = 0;
    // Kept for the shape shared with CountDownProcess; reset on begin and otherwise unused.
    int64_t pausedDuration = 0;
    uint64_t startPauseTime = 0;
    bool isPause = false;
};

}  // namespace Kestrel::Core::Runtime::Process
