/*
 * Counts from startNumber to endNumber, with OnBegin setting up the run and Update driving it.
 * From 3 to 1 it reports 3, then 2, then 1, and terminates in that last step.
 */
#include "core/process/CountDownBase.h"

namespace Kestrel::Core::Runtime::Process {

CountDownBase::CountDownBase(int32_t _startNumber, int32_t _endNumber)
    : startNumber(_startNumber), endNumber(_endNumber) {}

void CountDownBase::SetInfo(int32_t _startNumber, int32_t _endNumber) {
    // Current is untouched: the new start applies at the next OnBegin, the new end from the next
    // Update.
    startNumber = _startNumber;
    endNumber = _endNumber;
}

void CountDownBase::OnBegin() {
    timer = 0;
    pausedDuration = 0;
    startPauseTime = 0;
    Current = startNumber;
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(startNumber);
}

void CountDownBase::Update(float dt) {
    timer += dt;
    if (timer < 1) return;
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

void CountDownBase::OnTerminate() { Current = endNumber; }

void CountDownBase::TimedUpdate() {
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(Current);
}

}  // namespace Kestrel::Core::Runtime::Process
