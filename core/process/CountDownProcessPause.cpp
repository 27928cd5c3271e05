#include "core/process/CountDownProcessPause.h"

#include "host/Screen.h"

namespace Kestrel::Core::Runtime::Process {

CountDownProcessPause::CountDownProcessPause(int32_t _startNumber, int32_t _endNumber)
    : startNumber(_startNumber), endNumber(_endNumber) {}

void CountDownProcessPause::SetInfo(int32_t _startNumber, int32_t _endNumber) {
    startNumber = _startNumber;
    endNumber = _endNumber;
}

void CountDownProcessPause::OnBegin() {
    timer = 0;
    pausedDuration = 0;
    startPauseTime = 0;
    Current = startNumber;
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(startNumber);
}

void CountDownProcessPause::Update(float dt) {
    if (isPause && host::Screen::CurrentPlatform() == host::Platform::IOS) return;
    timer += dt;
    if (timer < 1) return;
    // Standing on the end already (a count that starts there): finish without going below it.
    if (Current <= endNumber) {
        Terminate();
        return;
    }
    Current -= 1;
    TimedUpdate();
    if (Current > endNumber)
        timer = 0;
    else
        Terminate();
}

void CountDownProcessPause::Pause(bool _isPause) { isPause = _isPause; }

void CountDownProcessPause::OnTerminate() { Current = endNumber; }

void CountDownProcessPause::TimedUpdate() {
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(Current);
}

}  // namespace Kestrel::Core::Runtime::Process
