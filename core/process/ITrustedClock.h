#pragma once
// A clock the game can trust more than the device's own: the current local date-time, corrected so
// that changing the device clock while the game is paused does not move time. Processes read it
// through TrustedClock, so tests can put a clock of their own in its place.
#include "core/utils/IDeviceClock.h"

namespace Kestrel::Core::Runtime::Process {

class ITrustedClock {
public:
    using DateTime = Utils::DateTime;

    virtual ~ITrustedClock() = default;
    virtual DateTime Now() const = 0;
};

}  // namespace Kestrel::Core::Runtime::Process
