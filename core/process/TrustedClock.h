#pragma once
// The trusted clock the processes read: the device's unless another has been put in its place.
#include <memory>

#include "core/process/ITrustedClock.h"

namespace Kestrel::Core::Runtime::Process {

class TrustedClock {
public:
    static const ITrustedClock& Current();
    // Replaces the clock; null puts the device's back.
    static void Use(std::shared_ptr<const ITrustedClock> clock);
};

}  // namespace Kestrel::Core::Runtime::Process
