#include "core/utils/DeviceClock.h"

#include <ctime>

namespace Kestrel::Core::Runtime::Utils {

DateTime DeviceClock::Now() const {
    using namespace std::chrono;
    const auto now = time_point_cast<microseconds>(system_clock::now());
    const auto wholeSeconds = floor<seconds>(now);
    const std::time_t secs = system_clock::to_time_t(wholeSeconds);
    std::tm local{};
    localtime_r(&secs, &local);
    // The standard library's time-zone database is not available on every toolchain we build with,
    // so the calendar fields come from the C library and only the sub-second part from the clock.
    const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return DateTime{day.time_since_epoch() + hours{local.tm_hour} + minutes{local.tm_min} +
                    seconds{local.tm_sec} + (now - wholeSeconds)};
}

}  // namespace Kestrel::Core::Runtime::Utils
