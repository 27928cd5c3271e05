/*
 * Keeps one process-wide clock behind Slot, which Current reads and Use replaces.
 */
#include "core/process/TrustedClock.h"

#include "core/process/DeviceTrustedClock.h"

namespace Kestrel::Core::Runtime::Process {

namespace {
std::shared_ptr<const ITrustedClock>& Slot() {
    static std::shared_ptr<const ITrustedClock> clock = std::make_shared<DeviceTrustedClock>();
    return clock;
}
}  // namespace

const ITrustedClock& TrustedClock::Current() { return *Slot(); }

// Drops the slot's share of the old clock, so don't hold a reference from Current across this
// call.
void TrustedClock::Use(std::shared_ptr<const ITrustedClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_shared<DeviceTrustedClock>();
}

}  // namespace Kestrel::Core::Runtime::Process
