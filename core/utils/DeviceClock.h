#pragma once
#include "core/utils/IDeviceClock.h"

namespace Kestrel::Core::Runtime::Utils {

// The real local clock of the machine we run on.
class DeviceClock final : public IDeviceClock {
public:
    DateTime Now() const override;
};

}  // namespace Kestrel::Core::Runtime::Utils
