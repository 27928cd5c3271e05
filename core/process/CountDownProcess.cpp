/*
 * Replaces the frame time missed during a pause with clock time, applied to Current in one jump on
 * resume.
 */
#include "core/process/CountDownProcess.h"

#include <algorithm>

#include "core/process/TrustedClock.h"
#include "core/utils/TimeUtils.h"

namespace Kestrel::Core::Runtime::Process {

namespace {
uint64_t ClockNowInSeconds() { return Utils::TimeUtils::ConvertToTimeInSecond(TrustedClock::Current().Now()); }
}  // namespace

void CountDownProcess::Pause(bool isPause) {
    if (isPause) {
        startPauseTime = ClockNowInSeconds();
        return;
    }
    if (startPauseTime == 0) return;
    // Both stamps are made signed before subtracting, so a backward clock gives a negative length
    // instead of wrapping.
    pausedDuration = static_cast<int64_t>(ClockNowInSeconds()) - static_cast<int64_t>(startPauseTime);
    startPauseTime = 0;
    const int64_t k = std::max<int64_t>(0, pausedDuration);
    // With Current 30 and end 0, a 12-second pause leaves 18; a 40-second one gives -10, clamped
    // to 0.
    const int64_t target = static_cast<int64_t>(Current) - k;
    Current = static_cast<int32_t>(std::max<int64_t>(endNumber, target));
    if (endNumber >= target) Terminate();
}

}  // namespace Kestrel::Core::Runtime::Process
