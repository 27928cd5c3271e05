#pragma once
// The device's local clock, behind an interface so that tests (and replays) can stand a fixed
// clock in its place.
#include <chrono>

namespace Kestrel::Core::Runtime::Utils {

// A local calendar date and time of day, to the microsecond; no time zone is attached, so the
// difference of two of them is their wall-clock difference.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    // The device's current local date-time.
    virtual DateTime Now() const = 0;
};

}  // namespace Kestrel::Core::Runtime::Utils
