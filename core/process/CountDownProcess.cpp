#include "core/process/CountDownProcess.h"

#include <algorithm>

#include "core/process/TrustedClock.h"
#include "core/utils/TimeUtils.h"

namespace Kestrel::Core::Runtime::Process {

namespace {
uint64_t ClockNowInSeconds() { return Utils::TimeUtils::ConvertToTimeInSecond(TrustedClock::Current().Now()); }
}  // namespace

CountDownProcess::CountDownProcess(int32_t _startNumber, int32_t _endNumber)
    : startNumber(_startNumber), endNumber(_endNumber) {}

void CountDownProcess::SetInfo(int32_t _startNumber, int32_t _endNumber) {
    startNumber = _startNumber;
    endNumber = _endNumber;
}

void CountDownProcess::OnBegin() {
    timer = 0;
    pausedDuration = 0;
    startPauseTime = 0;
    Current = startNumber;
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(startNumber);
}

void CountDownProcess::Update(float dt) {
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

void CountDownProcess::Pause(bool isPause) {
    if (isPause) {
        startPauseTime = ClockNowInSeconds();
        return;
    }
    if (startPauseTime == 0) return;
    pausedDuration = static_cast<int64_t>(ClockNowInSeconds()) - static_cast<int64_t>(startPauseTime);
    startPauseTime = 0;
    const int64_t k = std::max<int64_t>(0, pausedDuration);
    const int64_t target = static_cast<int64_t>(Current) - k;
    Current = static_cast<int32_t>(std::max<int64_t>(endNumber, target));
    if (endNumber >= target) Terminate();
}

void CountDownProcess::OnTerminate() { Current = endNumber; }

void CountDownProcess::TimedUpdate() {
    if (TimeUpdateCallback.Count() > 0) TimeUpdateCallback.Raise(Current);
}

}  // namespace Kestrel::Core::Runtime::Process
