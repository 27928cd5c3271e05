#pragma once
// The trusted clock of a device: the device's local time plus an offset. The offset belongs to the
// clock object, not to a session of play, so it survives every pause and resume of the game; whoever
// learns the true time (a server, a platform service) sets it.
#include <chrono>

#include "core/process/ITrustedClock.h"
#include "core/utils/DeviceClock.h"

namespace Kestrel::Core::Runtime::Process {

class DeviceTrustedClock : public ITrustedClock {
public:
    DateTime Now() const override;

    std::chrono::microseconds Offset() const { return offset_; }
    void SetOffset(std::chrono::microseconds offset) { offset_ = offset; }

private:
    Utils::DeviceClock device_;
    std::chrono::microseconds offset_{0};
};

}  // namespace Kestrel::Core::Runtime::Process
