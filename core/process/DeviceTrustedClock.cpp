/*
 * Works the time out afresh on each call, so a changed offset shows in the next reading.
 */
#include "core/process/DeviceTrustedClock.h"

namespace Kestrel::Core::Runtime::Process {

ITrustedClock::DateTime DeviceTrustedClock::Now() const { return device_.Now() + offset_; }

}  // namespace Kestrel::Core::Runtime::Process
