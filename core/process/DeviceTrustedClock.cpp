#include "core/process/DeviceTrustedClock.h"

#include <ctime>

namespace Kestrel::Core::Runtime::Process {

ITrustedClock::DateTime DeviceTrustedClock::Now() const { return DeviceNow() + offset_; }

ITrustedClock::DateTime DeviceTrustedClock::DeviceNow() {
    using namespace std::chrono;
    const auto now = time_point_cast<microseconds>(system_clock::now());
    const std::time_t secs = system_clock::to_time_t(time_point_cast<seconds>(now));
    std::tm local{};
    localtime_r(&secs, &local);
    // The library's time-zone database is not available everywhere we build, so the local calendar
    // fields come from the C library and the sub-second part from the system clock.
    const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    const auto subSecond = now - time_point_cast<seconds>(now);
    return DateTime{day.time_since_epoch() + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} +
                    subSecond};
}

}  // namespace Kestrel::Core::Runtime::Process
